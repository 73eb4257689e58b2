/*
 * Reads an OFX statement by handing the bytes to libofx through a temporary file and collecting
 * what its callbacks report. A Collected record is passed as the callbacks' user pointer. The
 * statement and account callbacks fill the currency, account and closing balance, and the
 * transaction callback turns each STMTTRN into a line or a problem. transactionRows scans the
 * bytes first, so the n-th transaction can be named by its file line. After parsing, a file
 * without </OFX> is refused, and fewer transactions than STMTTRN tags becomes a problem.
 */
#include "OfxReader.h"

#include "CellParsers.h"

#include <QDateTime>
#include <QMutex>
#include <QTemporaryFile>

#include <libofx/libofx.h>

#include <cmath>

namespace {

struct Collected
{
    StatementRead read;
    // The first currency seen by a statement or account callback, used for transactions that carry
    // none.
    QString statementCurrency;
    // How many transaction callbacks have run, which is also the index into rows for the next one.
    int transactions = 0;
    QList<int> rows;   // the file line of each STMTTRN, in order
};

QDate localDate(time_t t)
{
    // Converts in the local time zone, so the day is the one the user's clock shows for that
    // moment.
    return QDateTime::fromSecsSinceEpoch(qint64(t)).date();
}

QString latinOrUtf8(const char *text)
{
    // libofx hands over the file's bytes; an OFX 1.x file is often in the bank's code page.
    const QByteArray bytes(text);
    const QString utf8 = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode with replacement characters and are read again as
    // Latin-1.
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

int onStatement(const OfxStatementData data, void *user)
{
    auto &c = *static_cast<Collected *>(user);
    // Only the first currency and account id are kept, while a later statement overwrites the
    // closing balance.
    if (data.currency_valid && c.statementCurrency.isEmpty())
        c.statementCurrency = QString::fromLatin1(data.currency).trimmed();
    if (data.account_id_valid && c.read.account.isEmpty())
        c.read.account = QString::fromLatin1(data.account_id).trimmed();
    // A balance that is infinite, NaN or too large for Money leaves the closing balance as it was.
    if (data.ledger_balance_valid && std::isfinite(data.ledger_balance)) {
        try {
            c.read.closingBalance = Money::fromDouble(data.ledger_balance);
        } catch (const MoneyOverflow &) {
        }
    }
    return 0;
}

int onAccount(const OfxAccountData data, void *user)
{
    auto &c = *static_cast<Collected *>(user);
    if (data.currency_valid && c.statementCurrency.isEmpty())
        c.statementCurrency = QString::fromLatin1(data.currency).trimmed();
    return 0;
}

int onTransaction(const OfxTransactionData data, void *user)
{
    auto &c = *static_cast<Collected *>(user);
    // The n-th callback takes the n-th STMTTRN line, or 0 once the tags have run out.
    const int row = c.rows.value(c.transactions, 0);
    const int ordinal = ++c.transactions;
    const QString fitid = data.fi_id_valid ? QString::fromLatin1(data.fi_id).trimmed() : QString();
    const QString which = fitid.isEmpty() ? QStringLiteral("%1. hareket (STMTTRN)").arg(ordinal)
                                          : QStringLiteral("%1. hareket (STMTTRN, FITID %2)").arg(QString::number(ordinal), fitid);
    const auto problem = [&](const QString &element, const QString &what) {
        const QString where = row > 0 ? QStringLiteral("%1. satırdaki ").arg(row) : QString();
        c.read.problems << StatementProblem{row, element, where + which + QStringLiteral(": ") + what};
    };

    std::optional<Money> amount;
    if (data.amount_valid && std::isfinite(data.amount)) {
        try {
            amount = Money::fromDouble(data.amount);
        } catch (const MoneyOverflow &) {
        }
    }
    // A missing or unconvertible amount makes a problem, and the transaction is skipped.
    if (!amount) {
        problem(QStringLiteral("TRNAMT"), QStringLiteral("tutar (TRNAMT) yok ya da okunamadı"));
        return 0;
    }
    if (!data.date_posted_valid && !data.date_initiated_valid) {
        problem(QStringLiteral("DTPOSTED"), QStringLiteral("tarih (DTPOSTED) yok ya da okunamadı"));
        return 0;
    }
    StatementLine line;
    line.amount = *amount;
    // DTUSER wins as the date; when both dates are present, DTPOSTED becomes the value date.
    line.date = localDate(data.date_initiated_valid ? data.date_initiated : data.date_posted);
    if (data.date_initiated_valid && data.date_posted_valid)
        line.valueDate = localDate(data.date_posted);
    if (!line.date.isValid()) {
        problem(QStringLiteral("DTPOSTED"), QStringLiteral("tarih okunamadı"));
        return 0;
    }
    if (!fitid.isEmpty())
        line.reference = fitid;
    QStringList text;
    if (data.name_valid)
        text << latinOrUtf8(data.name).simplified();
    if (data.memo_valid) {
        const QString memo = latinOrUtf8(data.memo).simplified();
        // The memo is added only when it is not already part of the name, so a repeated text is
        // not doubled.
        if (!memo.isEmpty() && (text.isEmpty() || !text.first().contains(memo)))
            text << memo;
    }
    line.description = text.join(QStringLiteral(" ")).simplified();
    // The transaction's own currency comes first, then its account's, then the statement's; TRL is
    // read as TRY.
    QString currency = data.currency_valid ? QString::fromLatin1(data.currency).trimmed() : QString();
    if (currency.isEmpty() && data.account_ptr && data.account_ptr->currency_valid)
        currency = QString::fromLatin1(data.account_ptr->currency).trimmed();
    if (currency.isEmpty())
        currency = c.statementCurrency;
    if (currency == QLatin1String("TRL"))
        currency = QStringLiteral("TRY");
    if (!currency.isEmpty() && !isCurrencyCode(currency)) {
        problem(QStringLiteral("CURDEF"), QStringLiteral("para birimi \"%1\" bir para birimi kodu (TRY, USD) değil").arg(currency));
        return 0;
    }
    if (!currency.isEmpty())
        line.currency = currency;
    c.read.lines << line;
    return 0;
}

// The line of each <STMTTRN> in the file, so that problems can name it.
QList<int> transactionRows(const QByteArray &bytes)
{
    QList<int> rows;
    int line = 1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = bytes.indexOf("<STMTTRN>", from);
        if (at < 0)
            break;
        line += int(QByteArrayView(bytes).sliced(from, at - from).count('\n'));
        rows << line;
        from = at;
        // Stepping one byte past the tag's start keeps the next search from finding the same tag.
        ++from;
    }
    return rows;
}

} // namespace

bool looksLikeOfx(const QByteArray &bytes)
{
    // Only the first 4096 bytes are looked at, trimmed and upper-cased.
    const QByteArray head = bytes.left(4096).trimmed().toUpper();
    return head.startsWith("OFXHEADER") || head.contains("<?OFX ") || head.contains("<OFX>");
}

StatementRead readOfxStatement(const QByteArray &bytes)
{
    Collected collected;
    collected.rows = transactionRows(bytes);

    QTemporaryFile file;
    // A short write or a failed flush would leave libofx a partial file, so either one ends the
    // read with an error.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        collected.read.error = QStringLiteral("Geçici dosya yazılamadı: %1").arg(file.errorString());
        return collected.read;
    }

    // libofx keeps its parser's state and its message switches in globals.
    static QMutex libofx;
    {
        QMutexLocker lock(&libofx);
        // Every libofx message class is silenced before each parse, while the lock is held.
        ofx_PARSER_msg = ofx_DEBUG_msg = ofx_DEBUG1_msg = ofx_DEBUG2_msg = ofx_DEBUG3_msg = ofx_DEBUG4_msg
            = ofx_DEBUG5_msg = ofx_STATUS_msg = ofx_INFO_msg = ofx_WARNING_msg = ofx_ERROR_msg = 0;
        LibofxContextPtr context = libofx_get_new_context();
        ofx_set_statement_cb(context, onStatement, &collected);
        ofx_set_account_cb(context, onAccount, &collected);
        ofx_set_transaction_cb(context, onTransaction, &collected);
        // The callbacks run during this call, so collected is filled when it returns; the context
        // is freed before the lock is released.
        libofx_proc_file(context, QFile::encodeName(file.fileName()).constData(), OFX);
        libofx_free_context(context);
    }

    StatementRead &read = collected.read;
    // libofx hands over what it read of a file cut short, the last transaction without the
    // fields after the cut: such a file is refused whole.
    if (!bytes.toUpper().contains("</OFX>")) {
        read = StatementRead{};
        read.error = looksLikeOfx(bytes)
            ? QStringLiteral("OFX dosyası yarıda kesilmiş: sonundaki </OFX> yok.")
            : QStringLiteral("Dosya bir OFX/QFX hesap özeti olarak okunamadı.");
        return read;
    }
    if (read.lines.isEmpty() && read.problems.isEmpty()) {
        read.error = looksLikeOfx(bytes)
            ? QStringLiteral("OFX dosyasında hareket (STMTTRN) bulunamadı: dosya boş, bozuk ya da yarıda kesilmiş olabilir.")
            : QStringLiteral("Dosya bir OFX/QFX hesap özeti olarak okunamadı.");
        return read;
    }
    // A file cut short still gives the transactions before the cut, but not its closing
    // balance; every STMTTRN the file holds must have come through.
    if (collected.transactions < collected.rows.size())
        read.problems << StatementProblem{
            collected.rows.value(collected.transactions, 0), QStringLiteral("STMTTRN"),
            QStringLiteral("Dosyada %1 hareket var, ama yalnız %2 tanesi okunabildi: dosya bozuk ya da yarıda kesilmiş olabilir.")
                .arg(collected.rows.size())
                .arg(collected.transactions)};
    return read;
}
