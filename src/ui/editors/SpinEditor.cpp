/*
 * Holds an unbounded, nullable 64-bit integer in a spin box whose line edit carries the text.
 * validate() lets through only integers, blanks and a lone sign. typedValue() turns the text into
 * a value or a null. The arrows, Delete, Enter and leaving the box write or commit through the
 * bound-editor calls.
 */
#include "SpinEditor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QtNumeric>

#include <limits>

namespace {

// Parses the trimmed text as a qint64: " 42 " gives 42, while "12a" or a number past qint64's
// range gives nullopt.
std::optional<qint64> integerOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

SpinEditor::SpinEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : QAbstractSpinBox(parent), BoundEditor(this)
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
    bind(set, fieldName);
}

void SpinEditor::showValue()
{
    lineEdit()->setText(fieldText());
}

std::optional<QVariant> SpinEditor::typedValue() const
{
    const QString typed = lineEdit()->text();
    // Blank text stands for an emptied field, a null QVariant, not for a refused text.
    if (typed.trimmed().isEmpty())
        return QVariant();
    if (const std::optional<qint64> value = integerOf(typed))
        return QVariant::fromValue(*value);
    return std::nullopt;
}

QString SpinEditor::refusal() const
{
    return QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(lineEdit()->text().trimmed());
}

QValidator::State SpinEditor::validate(QString &input, int &) const
{
    const QString t = input.trimmed();
    if (t.isEmpty() || integerOf(t))
        return QValidator::Acceptable;
    // A lone sign is where a signed number starts, so it is kept while typing even though it is no
    // value yet.
    if (t == u'-' || t == u'+')
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled SpinEditor::stepEnabled() const
{
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

void SpinEditor::stepBy(int steps)
{
    if (isReadOnly())
        return;
    const std::optional<QVariant> typed = typedValue();
    // Blank text gives a null QVariant whose toLongLong() is 0, so it steps from 0. Text that does
    // not parse steps from the stored value instead.
    const qint64 from = typed ? typed->toLongLong() : fieldValue().toLongLong();
    qint64 to = 0;
    // Steps past either end of qint64 stop at that end: from max−1, a step of +5 gives max rather
    // than wrapping to a negative.
    if (qAddOverflow(from, qint64(steps), &to))
        to = steps > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    if (writeNow(QVariant::fromValue(to)))
        selectAll();
}

bool SpinEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && handleEscape(static_cast<QKeyEvent *>(event)))
        return true;
    return QAbstractSpinBox::event(event);
}

void SpinEditor::keyPressEvent(QKeyEvent *event)
{
    if (handleEscape(event))
        return;
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // Delete with no modifier empties the field at once. It is consumed even in a read-only
        // box, so it never reaches the line edit.
        if (!isReadOnly())
            writeNow(QVariant());
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A refused text keeps the Enter too: it must not go on to press a default button.
        if (!commit()) {
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEditor::focusOutEvent(QFocusEvent *event)
{
    if (commitsWhenLeft(event))
        commit();
    QAbstractSpinBox::focusOutEvent(event);
}
