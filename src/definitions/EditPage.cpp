/*
 * True if the record was added, changed, or still has typing pending.
 */
#include "EditPage.h"

#include "DataSet.h"
#include "VerticalGrid.h"

bool EditPage::hasUnsavedWork(bool added, const DataSet &record, const VerticalGrid &page)
{
    return added || record.isModified() || page.hasPendingEdit();
}
