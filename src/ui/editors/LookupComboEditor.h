#pragma once

#include "ComboEditor.h"
#include "DataSet.h"

// Stores a key, shows a name: the items are the rows of a list dataset (a lookup list of
// the ledger), each showing its name column and standing for its key column. The items
// follow the list: rows posted, deleted or re-read there are offered at once.
class LookupComboEditor : public ComboEditor
{
    Q_OBJECT
public:
    LookupComboEditor(RecordSet *set, const QString &fieldName, DataSet *list, const QString &keyField,
                      const QString &listField, QWidget *parent = nullptr);

    void setList(DataSet *list, const QString &keyField, const QString &listField);
    DataSet *list() const { return m_list; }
    const QString &keyField() const { return m_keyField; }
    const QString &listField() const { return m_listField; }

private:
    void reload();

    QPointer<DataSet> m_list;
    QString m_keyField;
    QString m_listField;
    QList<QMetaObject::Connection> m_listConnections;
    bool m_reloading = false;
};
