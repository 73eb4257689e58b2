#pragma once

#include "PivotField.h"
#include "PivotInput.h"
#include "PivotResult.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>

// The pivot as plain data: records in, groups and exact sums out. Nothing here knows of
// widgets or threads, so the grid can run it on a worker thread over a copy of its
// records, and the export can lay the same result out in a file.
namespace PivotEngine {

// Thrown by compute() when it was asked to stop.
class Stopped : public std::exception
{
public:
    const char *what() const noexcept override { return "pivot computation stopped"; }
};

// Adds the records up as the fields are arranged: visible row and column fields (in the
// order of their places) make the groups of the two sides, visible data fields are summed,
// and every visible field's value filter leaves records out. A field whose column the
// input lacks takes no part. stopRequested is asked every few thousand records; when it
// says yes, compute() throws Stopped.
PivotResult compute(const PivotInput &input, const PivotFields &fields,
                    const std::function<bool()> &stopRequested = {});

// Every value the field's column holds among the records, in the order the field shows
// its values, with the texts they are shown with: what the field's value filter offers.
struct Value
{
    QVariant value;
    QString text;
};
QList<Value> fieldValues(const PivotInput &input, const PivotFields &fields, int field);

// The arrangement.
int fieldIndex(const PivotFields &fields, const QString &name);
// The fields of an area in the order of their places, hidden ones included.
QList<int> fieldsIn(const PivotFields &fields, PivotArea area);
// The same, visible ones only: what the area shows.
QList<int> shownIn(const PivotFields &fields, PivotArea area);
// Data fields are summed and stay in the data area; the others move between the row,
// column and filter areas.
bool canMove(const PivotField &field, PivotArea to);
// Puts the field into the area before another field of it (-1: after the fields already
// there); the places of both areas are numbered anew. False when the field cannot go there.
bool moveField(PivotFields &fields, int field, PivotArea area, int before = -1);

} // namespace PivotEngine
