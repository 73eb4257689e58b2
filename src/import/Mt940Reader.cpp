/*
 * Turns the bytes of an MT940 file into statement lines, problems and balances. fieldsOf splits
 * the decoded text into tagged fields, each with its continuation lines and starting row.
 * readMt940Statement then walks them in order, keeping a Statement that a :20:, an end marker "-"
 * or the file's end closes and resets. Each :61: adds a line and its amount to the running
 * movements, and a following :86: sets that line's description. Each :62x: checks the opening
 * balance plus the movements against the closing one.
 */
#include "Mt940Reader.h"

#include "StatementBalance.h"
#include "TextDecoding.h"

#include <QRegularExpression>

namespace {

struct Field
{
    QString tag;          // "61", "60F"
    int row = 0;          // line where the field begins
    QStringList lines;    // its text, the first line without the tag
};

// Lines before the first tag are dropped, and blank lines and lines after an end marker never join
// a field. Rows count from 1 over the split lines, the numbering that problems show.
QList<Field> fieldsOf(const QString &text)
{
    // A tag is two digits and an optional capital letter between colons at the line's start:
    // ":60F:C240131TRY100,00" gives tag "60F" and first line "C240131TRY100,00".
    static const QRegularExpression tagged(QStringLiteral("^:(\\d{2}[A-Z]?):(.*)$"));
    QList<Field> fields;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\n|\\r")));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The SWIFT envelope: "{1:...}{2:...}{4:" before the fields, "-}" after them.
        if (const qsizetype block = line.indexOf(QLatin1String("{4:")); block >= 0 && line.startsWith(u'{'))
            line = line.mid(block + 3);
        if (line.startsWith(QLatin1String("-}")) || line.trimmed() == QLatin1String("-")) {
            fields << Field{QStringLiteral("-"), int(i + 1), {}};
            continue;
        }
        if (const QRegularExpressionMatch m = tagged.match(line); m.hasMatch())
            fields << Field{m.captured(1), int(i + 1), {m.captured(2)}};
        else if (!fields.isEmpty() && !line.trimmed().isEmpty() && fields.last().tag != u'-')
            fields.last().lines << line;
    }
    return fields;
}

// "1234,56" (the comma always there, decimals optional) as Money.
std::optional<Money> mtAmount(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,15}),(\\d{0,4})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    try {
        // The digits are joined and the count of decimals is given as the scale: "1234,56" becomes
        // 123456 with 2 decimals, and "1234," becomes 1234 with none. Any exception from
        // Money::fromScaled yields no amount.
        return Money::fromScaled((m.captured(1) + m.captured(2)).toLongLong(), int(m.captured(2).size()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// YYMMDD is read as a year from 2000: "240229" is 29 February 2024, while "230229" is no valid
// date and gives none.
std::optional<QDate> mtDate(const QString &yymmdd)
{
    const QDate date(2000 + yymmdd.left(2).toInt(), yymmdd.mid(2, 2).toInt(), yymmdd.mid(4, 2).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

struct Balance
{
    Money amount;
    QString currency;
};

// A balance field is D or C, a valid YYMMDD date, a three-letter currency and an amount:
// "D240131TRY1500,00" gives -1500,00 in TRY.
std::optional<Balance> mtBalance(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([DC])(\\d{6})([A-Z]{3})(\\d{1,15},\\d{0,4})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch() || !mtDate(m.captured(2)))
        return std::nullopt;
    const std::optional<Money> amount = mtAmount(m.captured(4));
    if (!amount)
        return std::nullopt;
    return Balance{m.captured(1) == u'D' ? -*amount : *amount, m.captured(3)};
}

QString problemText(const Field &field, const QString &expected)
{
    return QStringLiteral("%1. satır, :%2: alanı: \"%3\" %4")
        .arg(QString::number(field.row), field.tag, field.lines.value(0).trimmed(), expected);
}

// One statement's state between its :20: and the next.
struct Statement
{
    // Set only by a readable :60x: of this statement; without it the closing balance is not
    // checked.
    std::optional<Money> opening;
    Money movements;
    bool unchecked = false;   // a line could not be read or summed: the balances cannot agree
    // Set by any :62x:, even an unreadable one, so close() does not also report a missing closing
    // balance.
    bool closed = false;
    bool any = false;
    int firstRow = 0;
    QString currency;
};

} // namespace

bool looksLikeMt940(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(64 * 1024);
    // :20: must start the text, a line or the text after "{4:"; the second pattern wants :61:,
    // :60F: or :60M: right after a line break.
    static const QRegularExpression start(QStringLiteral("(^|[\\r\\n]|\\{4:[\\r\\n]*):20:"));
    static const QRegularExpression body(QStringLiteral("[\\r\\n]:(61|60F|60M):"));
    const QString text = QString::fromLatin1(head);
    return start.match(text).hasMatch() && body.match(text).hasMatch();
}

StatementRead readMt940Statement(const QByteArray &bytes)
{
    StatementRead read;
    const QList<Field> fields = fieldsOf(decodeStatementText(bytes).text);

    // Take "2401150115D1234,56NTRFREF1//B99": it gives value date 240115, entry date 0115, mark D,
    // amount 1234,56, type NTRF and rest "REF1//B99".
    static const QRegularExpression entry(QStringLiteral(
        "^(\\d{6})(\\d{4})?(RD|RC|D|C)([A-Z])?(\\d{1,15},\\d{0,4})([NFS][A-Z0-9]{3})(.*)$"));
    const QString column61 = QStringLiteral(":61:");

    Statement statement;
    bool lineOpen = false;   // the last :61: took a line that its :86: may describe
    // Reports a statement that had fields but no :62x: at the given row, then starts a new
    // Statement. It runs at each :20:, at each end marker and once after the last field.
    const auto close = [&](int row) {
        if (statement.any && !statement.closed)
            read.problems << StatementProblem{
                row, QStringLiteral(":62F:"),
                QStringLiteral("%1. satırdan başlayan ekstrenin :62F: kapanış bakiyesi yok: dosya yarıda "
                               "kesilmiş olabilir")
                    .arg(statement.firstRow)};
        statement = Statement{};
        lineOpen = false;
    };

    for (const Field &field : fields) {
        const QString first = field.lines.value(0).trimmed();
        if (field.tag == u'-') {
            close(field.row);
            continue;
        }
        // A :20: closes the statement before it, so several statements without end markers are
        // still checked one by one.
        if (field.tag == QLatin1String("20")) {
            close(field.row);
            statement.firstRow = field.row;
            statement.any = true;
            continue;
        }
        // Fields before any :20: still open a statement, so a file without :20: is read and its
        // closing balance demanded.
        statement.any = true;
        if (statement.firstRow == 0)
            statement.firstRow = field.row;
        if (field.tag == QLatin1String("25")) {
            if (read.account.isEmpty())
                read.account = first;
        } else if (field.tag.startsWith(QLatin1String("60"))) {
            const std::optional<Balance> balance = mtBalance(first);
            if (!balance) {
                read.problems << StatementProblem{field.row, u':' + field.tag + u':',
                                                  problemText(field, QStringLiteral(
                                                      "bir bakiye değil (D/C, YYAAGG tarihi, para birimi, "
                                                      "virgüllü tutar bekleniyordu)"))};
                continue;
            }
            statement.opening = balance->amount;
            statement.currency = balance->currency;
            // The read's opening balance is the first statement's; its closing balance, set below,
            // is the last statement's.
            if (!read.openingBalance)
                read.openingBalance = balance->amount;
        } else if (field.tag.startsWith(QLatin1String("62"))) {
            lineOpen = false;
            const std::optional<Balance> balance = mtBalance(first);
            if (!balance) {
                read.problems << StatementProblem{field.row, u':' + field.tag + u':',
                                                  problemText(field, QStringLiteral(
                                                      "bir bakiye değil (D/C, YYAAGG tarihi, para birimi, "
                                                      "virgüllü tutar bekleniyordu)"))};
                statement.closed = true;
                continue;
            }
            read.closingBalance = balance->amount;
            statement.closed = true;
            // Take an opening of 100,00 with lines -30,00 and +5,00: a closing of 75,00 gives no
            // problem, and 70,00 gives one. An unreadable :61: skips the check, since the sum
            // lacks its amount.
            if (statement.opening && !statement.unchecked)
                if (auto problem = closingBalanceProblem(*statement.opening, balance->amount,
                                                         statement.movements, field.row,
                                                         u':' + field.tag + u':'))
                    read.problems << *problem;
        } else if (field.tag == QLatin1String("61")) {
            // Cleared before parsing so a :86: after an unreadable :61: cannot overwrite the
            // previous line's description.
            lineOpen = false;
            const QRegularExpressionMatch m = entry.match(first);
            if (!m.hasMatch()) {
                read.problems << StatementProblem{field.row, column61, problemText(field, QStringLiteral(
                    "bir hareket değil (YYAAGG valör, isteğe bağlı AAGG kayıt tarihi, D/C/RD/RC, virgüllü "
                    "tutar, işlem türü bekleniyordu)"))};
                statement.unchecked = true;   // the balance can no longer be checked
                continue;
            }
            const std::optional<QDate> valueDate = mtDate(m.captured(1));
            std::optional<QDate> entryDate = valueDate;
            // A value date of 231231 with entry date 0102 reads as 2 January 2024, and 240101 with
            // 1231 as 31 December 2023. An invalid MMDD such as 0230 gives no entry date and a
            // problem.
            if (valueDate && m.hasCaptured(2) && !m.captured(2).isEmpty()) {
                // The entry date has no year: the value date's, or the next or previous one
                // across the turn of the year.
                int year = valueDate->year();
                const int month = m.captured(2).left(2).toInt();
                if (month == 1 && valueDate->month() == 12)
                    ++year;
                else if (month == 12 && valueDate->month() == 1)
                    --year;
                const QDate date(year, month, m.captured(2).mid(2).toInt());
                entryDate = date.isValid() ? std::optional(date) : std::nullopt;
            }
            const std::optional<Money> amount = mtAmount(m.captured(5));
            if (!valueDate || !entryDate || !amount) {
                read.problems << StatementProblem{field.row, column61, problemText(field,
                    !amount ? QStringLiteral("içindeki tutar okunamadı") : QStringLiteral("içindeki tarih geçersiz"))};
                statement.unchecked = true;
                continue;
            }
            // RC is the reversal of a credit, so money out; RD the reversal of a debit.
            const QString mark = m.captured(3);
            const bool debit = mark == QLatin1String("D") || mark == QLatin1String("RC");
            StatementLine line;
            line.date = *entryDate;
            line.valueDate = *valueDate;
            line.amount = debit ? -*amount : *amount;
            // Lines take the currency of the statement's last readable :60x:. Before one,
            // StatementLine's default TRY stays.
            if (!statement.currency.isEmpty())
                line.currency = statement.currency == QLatin1String("TRL") ? QStringLiteral("TRY")
                                                                            : statement.currency;
            // In "REF1//B99" the reference is B99. A lone "NONREF" leaves the reference unset.
            const QString rest = m.captured(7);
            const qsizetype slashes = rest.indexOf(QLatin1String("//"));
            const QString customerRef = (slashes >= 0 ? rest.left(slashes) : rest).trimmed();
            const QString bankRef = slashes >= 0 ? rest.mid(slashes + 2).trimmed() : QString();
            if (!bankRef.isEmpty())
                line.reference = bankRef;
            else if (!customerRef.isEmpty() && customerRef != QLatin1String("NONREF"))
                line.reference = customerRef;
            // The supplementary details on the field's next line, until a :86: says more.
            line.description = field.lines.mid(1).join(u' ').simplified();
            // An overflowing sum only stops the balance check; the line is still added.
            try {
                statement.movements += line.amount;
            } catch (const MoneyOverflow &) {
                statement.unchecked = true;
            }
            read.lines << line;
            // Opens the line for one :86:, which closes it again, so a second :86: changes
            // nothing.
            lineOpen = true;
        } else if (field.tag == QLatin1String("86")) {
            if (lineOpen) {
                const QString text = field.lines.join(u' ').simplified();
                if (!text.isEmpty())
                    read.lines.last().description = text;
                lineOpen = false;
            }
        }
    }
    // The last statement is closed at the last field's row, or at row 1 when there are no fields.
    close(fields.isEmpty() ? 1 : fields.last().row);

    // The error is set only when nothing at all was found; a file with problems but no lines
    // returns those problems instead.
    if (read.lines.isEmpty() && read.problems.isEmpty())
        read.error = QStringLiteral("Dosyada MT940 hareketi (:61: alanı) bulunamadı.");
    return read;
}
