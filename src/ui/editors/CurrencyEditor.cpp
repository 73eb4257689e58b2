#include "CurrencyEditor.h"

#include "Formats.h"
#include "Money.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>

#include <limits>

namespace {

// The decimals of a pattern's first section: the digit places after its first ".".
int decimalsOf(const QString &pattern)
{
    const QString section = pattern.section(u';', 0, 0);
    const qsizetype point = section.indexOf(u'.');
    if (point < 0)
        return 0;
    int places = 0;
    for (qsizetype i = point + 1; i < section.size(); ++i)
        if (section[i] == u'0' || section[i] == u'#')
            ++places;
    return places;
}

// Thousands separators only where they group: "1.234" and "12.345.678", never "1234.5".
// Money::parse ignores them anywhere, so "1234.5" would silently become 12345.
bool groupedCorrectly(const QString &integerPart, QChar separator)
{
    const QStringList groups = integerPart.split(separator);
    if (groups.size() == 1)
        return true;
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return false;
    return true;
}

// Whether the text is written as an amount: digits grouped where they group, no more
// decimals than the pattern shows. Such a text that still is no Money is too large.
bool wellWritten(const QString &text, int decimals)
{
    const FormatSettings &s = Formats::settings();
    const QString t = text.trimmed();
    const QString digits = t.startsWith(u'-') ? t.mid(1) : t;
    const QString integerPart = digits.section(s.decimalSeparator, 0, 0);
    const QString fraction = digits.section(s.decimalSeparator, 1);
    return fraction.size() <= decimals && groupedCorrectly(integerPart, s.thousandSeparator);
}

std::optional<Money> amountOf(const QString &text, int decimals)
{
    if (!wellWritten(text, decimals))
        return std::nullopt;
    return Money::parse(text.trimmed());
}

// Refuses keystrokes that could never make an amount: letters, a second decimal
// separator, more decimals than the pattern shows.
class AmountValidator : public QValidator
{
public:
    explicit AmountValidator(CurrencyEditor *editor) : QValidator(editor), m_editor(editor) {}

    State validate(QString &input, int &) const override
    {
        const FormatSettings &s = Formats::settings();
        const QString decimal = QRegularExpression::escape(s.decimalSeparator);
        const QString thousand = QRegularExpression::escape(s.thousandSeparator);
        const int decimals = m_editor->decimals();
        const QString fraction = decimals > 0 ? QStringLiteral("(%1\\d{0,%2})?").arg(decimal).arg(decimals) : QString();
        const QRegularExpression shape(QStringLiteral("^\\s*-?[\\d%1]*%2\\s*$").arg(thousand, fraction));
        if (!shape.match(input).hasMatch())
            return Invalid;
        if (input.trimmed().isEmpty() || amountOf(input, decimals))
            return Acceptable;
        return Intermediate;
    }

private:
    const CurrencyEditor *m_editor;
};

} // namespace

CurrencyEditor::CurrencyEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : LineEditor(parent)
{
    setValidator(new AmountValidator(this));
    setPattern(QStringLiteral(",0.00 ;-,0.00 "));
    bind(set, fieldName);
}

void CurrencyEditor::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    m_decimals = decimalsOf(pattern);
    refresh();
}

void CurrencyEditor::showValue()
{
    Money amount;
    try {
        if (fieldInfo())
            amount = recordSet()->field(fieldName()).asMoney();
    } catch (const std::exception &) {
        // A value no amount can hold (a text column with words in it) shows as zero.
    }
    setText(Formats::formatNumber(m_pattern, amount));
}

std::optional<QVariant> CurrencyEditor::typedValue() const
{
    if (text().trimmed().isEmpty())
        return QVariant();
    if (const std::optional<Money> amount = amountOf(text(), m_decimals))
        return QVariant::fromValue(*amount);
    return std::nullopt;
}

QString CurrencyEditor::refusal() const
{
    const QString typed = text().trimmed();
    if (wellWritten(typed, m_decimals) && typed.contains(QRegularExpression(QStringLiteral("\\d"))))
        return QStringLiteral("'%1' çok büyük: bir tutar en çok %2 olabilir.")
            .arg(typed, Formats::formatNumber(QStringLiteral(",0.00"), Money::fromRaw(std::numeric_limits<qint64>::max() / 100 * 100)));
    return QStringLiteral("'%1' geçerli bir tutar değil.").arg(typed);
}

void CurrencyEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        clearField();
        return;
    }
    // The keypad's point is the decimal key, whatever the separator of the settings.
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier)) {
        QKeyEvent decimal(QEvent::KeyPress, Qt::Key_Comma, Qt::KeypadModifier, QString(Formats::settings().decimalSeparator));
        QLineEdit::keyPressEvent(&decimal);
        return;
    }
    LineEditor::keyPressEvent(event);
}
