#include "DateEditor.h"

#include "CalendarPopup.h"
#include "Formats.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The mask follows the process-wide short date format: a digit for every d, m and y, the
// date separator for "/", anything else as it stands. Blanks are spaces, so an empty date
// shows only its separators.
QString dateMask()
{
    const FormatSettings &s = Formats::settings();
    const QString metaCharacters = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    QString mask;
    for (const QChar c : s.shortDateFormat) {
        const QChar lower = c.toLower();
        if (lower == u'd' || lower == u'm' || lower == u'y') {
            mask += u'9';
            continue;
        }
        const QChar literal = c == u'/' ? s.dateSeparator : c;
        if (metaCharacters.contains(literal))
            mask += u'\\';
        mask += literal;
    }
    return mask + QStringLiteral("; ");
}

// A small down-pointing triangle, as the drop-down lists show theirs.
QIcon dropDownIcon(const QPalette &palette)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::ButtonText));
    painter.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(10, 4), QPointF(6, 9)}));
    return QIcon(pixmap);
}

} // namespace

DateEditor::DateEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : LineEditor(parent), m_popup(new CalendarPopup(this))
{
    setInputMask(dateMask());
    m_dropDown = addAction(dropDownIcon(palette()), QLineEdit::TrailingPosition);
    m_dropDown->setToolTip(QStringLiteral("Takvim"));
    connect(m_dropDown, &QAction::triggered, this, &DateEditor::showPopup);
    connect(m_popup, &CalendarPopup::picked, this, [this](const QVariant &value) {
        writeNow(value);
        setFocus(Qt::PopupFocusReason);
    });
    bind(set, fieldName);
}

void DateEditor::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    m_dropDown->setEnabled(!readOnly);
}

void DateEditor::showPopup()
{
    if (isReadOnly())
        return;
    // A finished typed date is the one to start from; an unfinished one stays pending.
    const std::optional<QVariant> typed = typedValue();
    m_popup->popUp(typed ? typed->toDate() : fieldDate());
}

QDate DateEditor::fieldDate() const
{
    try {
        if (fieldInfo())
            return recordSet()->field(fieldName()).asDate();
    } catch (const std::exception &) {
        // A text column holding something else than a date shows as empty.
    }
    return {};
}

void DateEditor::showValue()
{
    setText(Formats::dateToText(fieldDate()));
}

std::optional<QVariant> DateEditor::typedValue() const
{
    const QString typed = text();
    if (!std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c.isDigit(); }))
        return QVariant();
    if (!hasAcceptableInput())
        return std::nullopt;
    if (const std::optional<QDate> date = Formats::textToDate(typed))
        return *date;
    return std::nullopt;
}

QString DateEditor::refusal() const
{
    // The mask's blanks show as spaces; underscores make the missing digits visible.
    return QStringLiteral("'%1' geçerli bir tarih değil.").arg(QString(displayText()).replace(u' ', u'_'));
}

void DateEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clearField();
        return;
    }
    if (key == Qt::Key_F4 || ((key == Qt::Key_Down || key == Qt::Key_Up) && (event->modifiers() & Qt::AltModifier))) {
        showPopup();
        return;
    }
    LineEditor::keyPressEvent(event);
}
