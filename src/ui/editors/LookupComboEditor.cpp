#include "LookupComboEditor.h"

#include <QScopeGuard>

LookupComboEditor::LookupComboEditor(RecordSet *set, const QString &fieldName, DataSet *list, const QString &keyField,
                                     const QString &listField, QWidget *parent)
    : ComboEditor(parent)
{
    setList(list, keyField, listField);
    bind(set, fieldName);
}

void LookupComboEditor::setList(DataSet *list, const QString &keyField, const QString &listField)
{
    for (const QMetaObject::Connection &c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    m_keyField = keyField;
    m_listField = listField;
    if (list) {
        // Lookup lists are short, so every change simply reads the items again. A name
        // being typed into the list shows once it is posted.
        const auto changed = [this] { reload(); };
        m_listConnections = {
            connect(list, &RecordSet::reset, this, changed),
            connect(list, &RecordSet::rowsAppended, this, changed),
            connect(list, &RecordSet::rowInserted, this, changed),
            connect(list, &RecordSet::rowRemoved, this, changed),
            connect(list, &RecordSet::rowChanged, this, changed),
        };
    }
    reload();
}

void LookupComboEditor::reload()
{
    // Reading the list fetches its rows, and the list announces them: those announcements
    // are part of this reading.
    if (m_reloading)
        return;
    m_reloading = true;
    const auto done = qScopeGuard([this] { m_reloading = false; });
    const bool blocked = blockSignals(true);
    clear();
    const int key = m_list ? m_list->fieldIndex(m_keyField) : -1;
    const int name = m_list ? m_list->fieldIndex(m_listField) : -1;
    if (key >= 0 && name >= 0 && m_list->isActive()) {
        for (int row = 0; m_list->ensureRow(row); ++row)
            addItem(m_list->textAt(row, name), m_list->textAt(row, key));
    }
    blockSignals(blocked);
    refresh();
}
