#include "BoundEditor.h"

#include "DataError.h"
#include "ErrorGuard.h"
#include "FieldValue.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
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
        throw DataError(QStringLiteral("Düzenleyici bir kayda bağlı değil (%1 alanı).").arg(m_fieldName));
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

void BoundEditor::undoWriteThrough()
{
    if (!m_wroteThrough)
        return;
    m_wroteThrough = false;
    try {
        store(m_beforeTyping);
    } catch (const AppError &) {
        // The value came from this field, so it fits it; nothing sensible is left to do.
    }
}

void BoundEditor::refuse(const AppError &error)
{
    undoWriteThrough();
    m_pending = false;
    refresh();
    ErrorGuard::show(m_widget->window(), error);
}

void BoundEditor::refuseTyped(const AppError &error)
{
    undoWriteThrough();
    // The box takes the focus away, and its closing gives it back: neither may commit the
    // same text again and show a second box.
    m_refusing = true;
    const QPointer<QWidget> alive(m_widget);
    ErrorGuard::show(m_widget->window(), error);
    if (!alive)
        return;
    // Back to the text, for the user to correct it, unless the record changed meanwhile.
    if (m_pending) {
        m_widget->setFocus(Qt::OtherFocusReason);
        selectText();
    }
    m_refusing = false;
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
    if (const std::optional<QVariant> value = typedValue()) {
        try {
            store(*value);
            m_wroteThrough = true;
            return;
        } catch (const AppError &) {
            // Left pending: commit() reports it if the text is still the same then.
        }
    }
    // "1234" went through before the "." that made "1234." unfinished: the field must not
    // keep half of what is being typed.
    undoWriteThrough();
}

bool BoundEditor::commit()
{
    if (!m_pending)
        return true;
    if (m_refusing)
        return false;
    std::optional<QVariant> value;
    try {
        value = committedValue();
    } catch (const AppError &error) {
        refuseTyped(error);
        return false;
    }
    if (!value) {
        // The message names the text; there is nothing more to show beneath it.
        refuseTyped(DataError(refusal()));
        return false;
    }
    try {
        store(*value);
    } catch (const AppError &error) {
        refuseTyped(error);
        return false;
    }
    m_pending = false;
    m_wroteThrough = false;
    refresh();
    return true;
}

void BoundEditor::revertTyping()
{
    if (!m_pending)
        return;
    undoWriteThrough();
    m_pending = false;
    refresh();
    selectText();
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

bool BoundEditor::commitsWhenLeft(const QFocusEvent *event)
{
    switch (event->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
        return false;
    case Qt::MouseFocusReason: {
        // The focus has already moved when the editor hears that it lost it.
        QWidget *to = QApplication::focusWidget();
        return !(qobject_cast<QAbstractButton *>(to) && !of(to));
    }
    default:
        return true;
    }
}

bool BoundEditor::handleEscape(QKeyEvent *event)
{
    if (!m_pending || event->key() != Qt::Key_Escape || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (event->type() == QEvent::KeyPress)
        revertTyping();
    event->accept();
    return true;
}

BoundEditor *BoundEditor::of(QWidget *widget)
{
    return dynamic_cast<BoundEditor *>(widget);
}

bool BoundEditor::commitAll(QWidget *root)
{
    if (BoundEditor *self = of(root); self && !self->commit())
        return false;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    for (QWidget *w : children)
        if (BoundEditor *editor = of(w); editor && !editor->commit())
            return false;
    return true;
}
