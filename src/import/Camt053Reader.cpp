/*
 * Streams a camt.053 document once with QXmlStreamReader, keeping a stack of element local names
 * so each end tag can be placed by its path relative to the Ntry or Bal being read. Leaf texts are
 * gathered into an Entry or BalanceSeen. At the entry's or balance's own end tag, finishEntry or
 * finishBalance turns them into a StatementLine, a problem, or an opening or closing balance.
 * Booked amounts are summed per Stmt in a StatementState, and at the Stmt's end tag
 * finishStatement hands the sum and balances to closingBalanceProblem, then resets the state. A
 * stream error discards everything gathered and leaves only the error text.
 */
#include "Camt053Reader.h"

#include "CellParsers.h"
#include "StatementBalance.h"
#include "XmlRead.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// What an entry said, gathered until its end tag.
struct Entry
{
    // row is the line of the Ntry start tag, quoted in every problem the entry raises; the texts
    // stay raw until finishEntry trims or parses them.
    int row = 0;
    QString amount, currency, mark, status, booked, value;
    QString servicerRef, entryRef, endToEndId, txServicerRef;
    QStringList remittance;
    QString entryInfo, txInfo;
};

// One Bal: type is its Tp/CdOrPrtry/Cd code, row the line of its start tag.
struct BalanceSeen
{
    QString type, amount, currency, mark;
    int row = 0;
};

// The balances and summed movements of one Stmt, reset at each Stmt start and end so no figures
// carry from one statement to the next.
struct StatementState
{
    std::optional<Money> opening, closing;
    int closingRow = 0;
    Money movements;
    bool unchecked = false;   // an entry could not be read or summed: the balances cannot agree
    // Stmt/Acct/Ccy, used for entries whose Amt has no Ccy; only entries ending after the Acct
    // element see it.
    QString currency;
};

// Joins the Ustrd parts with a space and collapses white space: {"Fatura 12", " Kira "} gives
// "Fatura 12 Kira".
QString joined(const QStringList &parts) { return parts.join(u' ').simplified(); }

// A reference counts only when it has non-blank text other than the literal NOTPROVIDED, so such a
// placeholder never wins over a later real reference.
bool usable(const QString &reference)
{
    return !reference.trimmed().isEmpty() && reference.trimmed() != QLatin1String("NOTPROVIDED");
}

// For an empty cell the element is called missing; otherwise the trimmed text is quoted, e.g. row
// 40, Amt, "-5" gives: 40. satırdaki hareket (Ntry): Amt "-5" bir tutar (1234.56) değil.
QString problemText(int row, const QString &element, const QString &text, const QString &expected)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("%1. satırdaki hareket (Ntry): %2 yok ya da boş: %3 bekleniyordu")
            .arg(QString::number(row), element, expected);
    return QStringLiteral("%1. satırdaki hareket (Ntry): %2 \"%3\" %4 değil")
        .arg(QString::number(row), element, text.trimmed(), expected);
}

} // namespace

StatementRead readCamt053Statement(const QByteArray &bytes)
{
    StatementRead read;
    QXmlStreamReader xml(bytes);

    QStringList path;          // local names from the root down to the current element
    QString text;              // the current element's text
    int entryDepth = -1;       // path size at the Ntry being read
    int balanceDepth = -1;
    Entry entry;
    BalanceSeen balance;
    StatementState statement;
    // Only the first start element is checked against the camt.053 root.
    bool rootChecked = false;

    // The path below a depth joined by slashes: inside an Ntry at depth 4, the end tag of
    // Ntry/BookgDt/Dt gives "BookgDt/Dt".
    const auto below = [&](int depth) { return path.mid(depth).join(u'/'); };
    const auto finishEntry = [&] {
        // For <Sts><Cd>BOOK</Cd></Sts> the Cd end adds "BOOK" and the Sts end adds only the white
        // space after it, which trimmed drops; an entry with no status is taken as booked.
        const QString status = entry.status.trimmed();
        if (!status.isEmpty() && status != QLatin1String("BOOK"))
            return;   // pending and information-only entries are not on the account yet
        const std::optional<Money> amount = XmlRead::decimal(entry.amount);
        const QString mark = entry.mark.trimmed();
        const std::optional<QDate> booked = XmlRead::date(entry.booked);
        const std::optional<QDate> value = XmlRead::date(entry.value);
        const auto problem = [&](const QString &element, const QString &cell, const QString &expected) {
            read.problems << StatementProblem{entry.row, element, problemText(entry.row, element, cell, expected)};
            statement.unchecked = true;
        };
        // Every check runs before returning, so one bad entry reports all its faults at once; any
        // of them drops the entry and marks the statement unchecked.
        bool bad = false;
        if (!amount || amount->isNegative()) {
            problem(QStringLiteral("Amt"), entry.amount, QStringLiteral("bir tutar (1234.56)"));
            bad = true;
        }
        if (mark != QLatin1String("CRDT") && mark != QLatin1String("DBIT")) {
            problem(QStringLiteral("CdtDbtInd"), mark, QStringLiteral("CRDT ya da DBIT"));
            bad = true;
        }
        if (!booked && !value) {
            problem(QStringLiteral("BookgDt"), entry.booked, QStringLiteral("bir tarih (YYYY-AA-GG)"));
            bad = true;
        }
        // The entry's own Ccy wins over the account's; when both are empty the line is kept
        // without a currency.
        const QString currency = (!entry.currency.isEmpty() ? entry.currency : statement.currency).trimmed();
        if (!currency.isEmpty() && !isCurrencyCode(currency)) {
            problem(QStringLiteral("Amt Ccy"), currency, QStringLiteral("bir para birimi kodu (TRY, USD)"));
            bad = true;
        }
        if (bad)
            return;
        StatementLine line;
        // At least one date is set here, since the check above returned otherwise; the booking
        // date is preferred.
        line.date = booked ? *booked : *value;
        line.valueDate = value;
        // The Amt is unsigned; DBIT makes it negative, so 150.00 DBIT becomes -150.00.
        line.amount = mark == QLatin1String("DBIT") ? -*amount : *amount;
        if (!currency.isEmpty())
            line.currency = currency;
        for (const QString &reference : {entry.servicerRef, entry.entryRef, entry.endToEndId, entry.txServicerRef})
            if (usable(reference)) {
                line.reference = reference.trimmed();
                break;
            }
        // Ustrd first, then AddtlNtryInf, then the first transaction's AddtlTxInf.
        line.description = joined(entry.remittance);
        if (line.description.isEmpty())
            line.description = entry.entryInfo.simplified();
        if (line.description.isEmpty())
            line.description = entry.txInfo.simplified();
        // An overflowing sum only stops the balance check; the line itself is still kept.
        try {
            statement.movements += line.amount;
        } catch (const MoneyOverflow &) {
            statement.unchecked = true;
        }
        read.lines << line;
    };
    const auto finishBalance = [&] {
        const std::optional<Money> amount = XmlRead::decimal(balance.amount);
        const QString mark = balance.mark.trimmed();
        // A balance with an unreadable amount or mark is reported only when it is OPBD, CLBD or
        // PRCD; other kinds are passed over silently.
        if (!amount || (mark != QLatin1String("CRDT") && mark != QLatin1String("DBIT"))) {
            if (balance.type == QLatin1String("OPBD") || balance.type == QLatin1String("CLBD")
                || balance.type == QLatin1String("PRCD"))
                read.problems << StatementProblem{balance.row, QStringLiteral("Bal"),
                    QStringLiteral("%1. satırdaki bakiye (Bal, %2): tutar (Amt) ve CRDT/DBIT (CdtDbtInd) bekleniyordu")
                        .arg(QString::number(balance.row), balance.type)};
            return;
        }
        const Money signedAmount = mark == QLatin1String("DBIT") ? -*amount : *amount;
        // OPBD always sets the opening, PRCD only if none was seen yet in this Stmt, so an OPBD
        // after a PRCD replaces it. read.openingBalance keeps the first opening seen in the file,
        // while read.closingBalance takes each CLBD, ending with the last one.
        if (balance.type == QLatin1String("OPBD") || (balance.type == QLatin1String("PRCD") && !statement.opening)) {
            statement.opening = signedAmount;
            if (!read.openingBalance)
                read.openingBalance = signedAmount;
        } else if (balance.type == QLatin1String("CLBD")) {
            statement.closing = signedAmount;
            statement.closingRow = balance.row;
            read.closingBalance = signedAmount;
        }
    };
    const auto finishStatement = [&] {
        // The check runs only with both balances and every booked entry summed; otherwise no
        // balance problem is raised.
        if (statement.opening && statement.closing && !statement.unchecked)
            if (auto problem = closingBalanceProblem(*statement.opening, *statement.closing, statement.movements,
                                                     statement.closingRow, QStringLiteral("Bal (CLBD)")))
                read.problems << *problem;
        statement = StatementState{};
    };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (!rootChecked) {
                rootChecked = true;
                static const QRegularExpression camt(
                    QStringLiteral("^urn:iso:std:iso:20022:tech:xsd:camt\\.053\\.001\\.0([2-8])$"));
                // Any other root or namespace stops the read at once with only the error set.
                if (xml.name() != QLatin1String("Document") || !camt.match(xml.namespaceUri()).hasMatch()) {
                    read.error = QStringLiteral("Bu XML bir CAMT.053 hesap ekstresi değil: kök öğe \"%1\", ad alanı "
                                                "\"%2\"; camt.053.001.02 ile .08 arası bir Document bekleniyordu.")
                                     .arg(xml.name().toString(), xml.namespaceUri().toString());
                    return read;
                }
            }
            // Each start tag pushes its local name and clears text, so text later holds only what
            // followed the last tag.
            path << xml.name().toString();
            text.clear();
            const QString name = path.last();
            // Stmt is recognized at the third level, Ntry and Bal only as its direct children; the
            // depth < 0 tests keep a nested element of the same name from restarting the one being
            // read.
            if (name == QLatin1String("Stmt") && path.size() == 3) {
                statement = StatementState{};
            } else if (name == QLatin1String("Ntry") && entryDepth < 0 && path.size() == 4) {
                entryDepth = int(path.size());
                entry = Entry{};
                entry.row = int(xml.lineNumber());
            } else if (name == QLatin1String("Bal") && balanceDepth < 0 && path.size() == 4) {
                balanceDepth = int(path.size());
                balance = BalanceSeen{};
                balance.row = int(xml.lineNumber());
            } else if (name == QLatin1String("Amt")) {
                // The path already ends in Amt here, so the Ccy is taken only from an Amt directly
                // under the Ntry or Bal; amounts deeper in NtryDtls are ignored.
                const QString currency = xml.attributes().value(QLatin1String("Ccy")).toString();
                if (entryDepth > 0 && below(entryDepth) == QLatin1String("Amt"))
                    entry.currency = currency;
                else if (balanceDepth > 0 && below(balanceDepth) == QLatin1String("Amt"))
                    balance.currency = currency;
            }
        } else if (token == QXmlStreamReader::Characters) {
            // Characters may arrive in several pieces, so they are appended.
            text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (path.isEmpty())
                break;
            // End tags inside an Ntry fill its fields by their path below it; the Ntry's own end
            // tag has path.size() equal to entryDepth and goes on to finishEntry below.
            if (entryDepth > 0 && path.size() > entryDepth) {
                const QString at = below(entryDepth);
                if (at == QLatin1String("Amt")) entry.amount = text;
                else if (at == QLatin1String("CdtDbtInd")) entry.mark = text;
                else if (at == QLatin1String("Sts") || at == QLatin1String("Sts/Cd")) entry.status += text;
                else if (at == QLatin1String("BookgDt/Dt") || at == QLatin1String("BookgDt/DtTm")) entry.booked = text;
                else if (at == QLatin1String("ValDt/Dt") || at == QLatin1String("ValDt/DtTm")) entry.value = text;
                else if (at == QLatin1String("AcctSvcrRef")) entry.servicerRef = text;
                else if (at == QLatin1String("NtryRef")) entry.entryRef = text;
                else if (at == QLatin1String("NtryDtls/TxDtls/Refs/EndToEndId") && entry.endToEndId.isEmpty())
                    entry.endToEndId = text;
                else if (at == QLatin1String("NtryDtls/TxDtls/Refs/AcctSvcrRef") && entry.txServicerRef.isEmpty())
                    entry.txServicerRef = text;
                else if (at == QLatin1String("NtryDtls/TxDtls/RmtInf/Ustrd")) entry.remittance << text;
                else if (at == QLatin1String("NtryDtls/TxDtls/AddtlTxInf") && entry.txInfo.isEmpty()) entry.txInfo = text;
                else if (at == QLatin1String("AddtlNtryInf")) entry.entryInfo = text;
            } else if (balanceDepth > 0 && path.size() > balanceDepth) {
                const QString at = below(balanceDepth);
                if (at == QLatin1String("Tp/CdOrPrtry/Cd")) balance.type = text.trimmed();
                else if (at == QLatin1String("Amt")) balance.amount = text;
                else if (at == QLatin1String("CdtDbtInd")) balance.mark = text;
            } else if (path.size() == 6 && path.mid(2).join(u'/') == QLatin1String("Stmt/Acct/Id/IBAN")) {
                if (read.account.isEmpty())
                    read.account = text.trimmed();
            } else if (path.size() == 7 && path.mid(2).join(u'/') == QLatin1String("Stmt/Acct/Id/Othr/Id")) {
                if (read.account.isEmpty())
                    read.account = text.trimmed();
            } else if (path.size() == 5 && path.mid(2).join(u'/') == QLatin1String("Stmt/Acct/Ccy")) {
                statement.currency = text.trimmed();
            }
            // The finish steps run before the name is popped, while path.size() still equals the
            // recorded depth.
            if (path.size() == entryDepth) {
                finishEntry();
                entryDepth = -1;
            } else if (path.size() == balanceDepth) {
                finishBalance();
                balanceDepth = -1;
            } else if (path.size() == 3 && path.last() == QLatin1String("Stmt")) {
                finishStatement();
            }
            path.removeLast();
            text.clear();
        }
    }
    // On any stream error, a document cut short included, the lines and problems read so far are
    // dropped so nothing partial is imported.
    if (xml.hasError()) {
        read.lines.clear();
        read.problems.clear();
        read.error = XmlRead::faultText(xml);
        return read;
    }
    if (!rootChecked)
        read.error = QStringLiteral("Dosyada XML öğesi yok: bir CAMT.053 hesap ekstresi bekleniyordu.");
    else if (read.lines.isEmpty() && read.problems.isEmpty())
        read.error = QStringLiteral("CAMT.053 ekstresinde hareket (Ntry) bulunamadı.");
    return read;
}
