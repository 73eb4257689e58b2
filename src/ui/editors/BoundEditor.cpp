#include "BoundEditor.h"

#include "DataError.h"
#include "ErrorGuard.h"
#include "FieldValue.h"

#include <QScopedValueRollback>
#include <QWidget>

BoundEditor::BoundEditor(QWidget *self)
    : m_widget(self)
{
}

BoundEditor::~BoundEditor()
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
}

void BoundEditor::bind(RecordSet *set, const QString &fieldName)
{
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
    m_set = set;
    m_fieldName = fieldName;
    m_pending = false;
    m_wroteThrough = false;
    if (set) {
        // The widget is the context: no call reaches an editor that is being destroyed.
        const auto changed = [this] { setChanged(); };
        m_connections = {
            QObject::connect(set, &RecordSet::fieldChanged, m_widget, [this](int c) {
                if (c == column())
                    setChanged();
            }),
            QObject::connect(set, &RecordSet::currentChanged, m_widget, changed),
            QObject::connect(set, &RecordSet::reset, m_widget, changed),
            QObject::connect(set, &RecordSet::stateChanged, m_widget, changed),
            QObject::connect(set, &RecordSet::rowChanged, m_widget, changed),
        };
    }
    refresh();
}

int BoundEditor::column() const
{
    return m_set ? m_set->fieldIndex(m_fieldName) : -1;
}

const FieldInfo *BoundEditor::fieldInfo() const
{
    const int c = column();
    return c >= 0 ? &m_set->fieldInfo(c) : nullptr;
}

QVariant BoundEditor::fieldValue() const
{
    const int c = column();
    return (c >= 0 && m_set->hasCurrentRecord()) ? m_set->value(c) : QVariant();
}

QString BoundEditor::fieldText() const
{
    const int c = column();
    return c >= 0 ? FieldValue::text(m_set->fieldInfo(c), fieldValue()) : QString();
}

void BoundEditor::refresh()
{
    m_loading = true;
    showValue();
    m_loading = false;
}

void BoundEditor::setChanged()
{
    // The editor's own write comes back as a change; showing it again would move the cursor
    // under the user's fingers.
    if (m_writing)
        return;
    m_pending = false;
    m_wroteThrough = false;
    refresh();
}

void BoundEditor::beginEdit()
{
    if (!m_set)
        throw DataError(QStringLiteral("Düzenleyici bir kayda bağlı değil."),
                        QStringLiteral("editor of %1 has no record set").arg(m_fieldName));
    m_set->field(m_fieldName);   // a missing field is reported before anything changes
    if (m_set->isEditing())
        return;
    const QScopedValueRollback<bool> writing(m_writing, true);
    m_set->edit();
}

void BoundEditor::store(const QVariant &value)
{
    beginEdit();
    Field field = m_set->field(m_fieldName);
    const QScopedValueRollback<bool> writing(m_writing, true);
    field.setValue(value);
}

void BoundEditor::refuse(const AppError &error)
{
    if (m_pending && m_wroteThrough) {
        // "1234" went through before the "." that made "1234.5" unreadable: the refusal
        // must not leave the field holding half of what was typed.
        try {
            store(m_beforeTyping);
        } catch (const AppError &) {
            // The value came from this field, so it fits it; nothing sensible is left to do.
        }
    }
    m_pending = false;
    m_wroteThrough = false;
    refresh();
    ErrorGuard::show(m_widget ? m_widget->window() : nullptr, error);
}

void BoundEditor::userEdited()
{
    if (m_loading)
        return;
    if (!m_pending) {
        m_beforeTyping = fieldValue();
        m_wroteThrough = false;
    }
    m_pending = true;
    try {
        beginEdit();
    } catch (const AppError &error) {
        refuse(error);
        return;
    }
    const std::optional<QVariant> value = typedValue();
    if (!value)
        return;
    try {
        store(*value);
        m_wroteThrough = true;
    } catch (const AppError &) {
        // Left pending: commit() reports it if the text is still the same then.
    }
}

bool BoundEditor::commit()
{
    if (!m_pending)
        return true;
    const std::optional<QVariant> value = typedValue();
    if (!value) {
        refuse(DataError(refusal(), QStringLiteral("text refused by the editor of %1").arg(m_fieldName)));
        return false;
    }
    return writeNow(*value);
}

bool BoundEditor::writeNow(const QVariant &value)
{
    try {
        store(value);
    } catch (const AppError &error) {
        refuse(error);
        return false;
    }
    m_pending = false;
    m_wroteThrough = false;
    refresh();
    return true;
}

BoundEditor *BoundEditor::of(QWidget *widget)
{
    return dynamic_cast<BoundEditor *>(widget);
}

bool BoundEditor::commitAll(QWidget *root)
{
    bool ok = true;
    if (BoundEditor *self = of(root))
        ok = self->commit();
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (BoundEditor *editor = of(w))
            ok = editor->commit() && ok;
    return ok;
}
