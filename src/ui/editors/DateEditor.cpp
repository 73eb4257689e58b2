#include "DateEditor.h"

#include "CalendarPopup.h"
#include "Formats.h"

#include <QAction>
#include <QDate>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// One part of the short date format (day, month or year) and where its digits stand in
// the editor's text: each letter of the format is one place of the mask.
struct DatePart {
    QChar kind;   // 'd', 'm' or 'y'
    int start;
    int width;
};

QList<DatePart> dateParts()
{
    const QString format = Formats::settings().shortDateFormat.toLower();
    QList<DatePart> parts;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != u'd' && c != u'm' && c != u'y')
            continue;
        if (!parts.isEmpty() && parts.constLast().kind == c && parts.constLast().start + parts.constLast().width == i)
            ++parts.last().width;
        else
            parts.append({c, i, 1});
    }
    return parts;
}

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

// The keys a bookkeeper ends a day or a month with: the separator of the settings, and
// the ones other programs use (the keypad's decimal key gives "," on a Turkish keyboard).
bool isSeparatorKey(const QKeyEvent *event)
{
    if ((event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier || event->text().size() != 1)
        return false;
    const QChar c = event->text().at(0);
    return c == Formats::settings().dateSeparator || c == u'.' || c == u',' || c == u'/' || c == u'-';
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

QStringList DateEditor::typedParts() const
{
    // Blanks of the mask are spaces; one between two digits of a part leaves it unreadable.
    const QString shown = displayText();
    QStringList typed;
    for (const DatePart &part : dateParts())
        typed << shown.mid(part.start, part.width).trimmed();
    return typed;
}

std::optional<QVariant> DateEditor::typedValue() const
{
    const QList<DatePart> parts = dateParts();
    QStringList typed = typedParts();
    if (std::all_of(typed.cbegin(), typed.cend(), [](const QString &t) { return t.isEmpty(); }))
        return QVariant();
    // Day and month alone are a date of this year, as in a spreadsheet.
    const qsizetype empty = std::count(typed.cbegin(), typed.cend(), QString());
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (parts[i].kind == u'y' && typed[i].isEmpty() && empty == 1)
            typed[i] = QString::number(QDate::currentDate().year());
    // The reading of the text: one or two digits of day and month, a year of four digits
    // or of two (00-49 in this century, 50-99 in the last), the same rule as everywhere.
    if (const std::optional<QDate> date = Formats::textToDate(typed.join(Formats::settings().dateSeparator)))
        return *date;
    return std::nullopt;
}

QString DateEditor::refusal() const
{
    // What was typed, without the mask's blanks and without the separators of the parts
    // not reached.
    QString typed = displayText().remove(u' ');
    while (!typed.isEmpty() && !typed.back().isDigit())
        typed.chop(1);
    return QStringLiteral("'%1' geçerli bir tarih değil.").arg(typed);
}

void DateEditor::endPart()
{
    const QList<DatePart> parts = dateParts();
    const int cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const DatePart &part = parts[i];
        if (cursor < part.start || cursor > part.start + part.width)
            continue;
        QString digits = displayText().mid(part.start, part.width).remove(u' ');
        // A separator right after a part that is full, or before anything was typed,
        // has nothing to end.
        if (digits.isEmpty())
            return;
        // "5" of a day or a month is "05"; a year stays as typed, two digits or four.
        if (part.kind != u'y')
            digits = digits.rightJustified(part.width, u'0');
        setSelection(part.start, part.width);
        insert(digits);
        setCursorPosition(parts[i + 1].start);
        return;
    }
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
    if (isSeparatorKey(event)) {
        if (!isReadOnly())
            endPart();
        return;
    }
    LineEditor::keyPressEvent(event);
}
