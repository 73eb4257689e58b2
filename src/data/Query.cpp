/*
 * Runs one SQL text through a Statement in the query's transaction and shows its current row as a
 * read-only RecordSet. The text and named parameters are gathered first. execQuery prepares the
 * text, binds the parameters by upper-cased name, and then either executes a statement without a
 * cursor or opens the cursor and fetches the first row. next() fetches on, close() drops the
 * cursor and row, and the connection's client callbacks close or release the statement when the
 * connection or transaction ends.
 */
#include "Query.h"

#include "DataError.h"
#include "Transaction.h"

Query::Query(QString name, Transaction &transaction, QObject *parent)
    : RecordSet(std::move(name), parent), m_transaction(transaction)
{
    // Registered, so the connection can call connectionClosing and transactionEnding; removed
    // again in the destructor.
    m_transaction.connection().addClient(this);
}

Query::~Query()
{
    m_transaction.connection().removeClient(this);
}

void Query::clearSql()
{
    // Any change of text closes first, so an open cursor never belongs to an older text.
    close();
    m_sql.clear();
    m_params.clear();
}

void Query::addLine(const QString &line)
{
    close();
    m_sql.append(line);
}

void Query::setSql(const QStringList &lines)
{
    clearSql();
    m_sql = lines;
}

void Query::setParam(const QString &name, const QVariant &value)
{
    // Keys are upper-cased, so "ad" and "AD" set the same parameter; one never set binds as an
    // empty QVariant.
    m_params.insert(name.toUpper(), value);
}

void Query::setParamByIndex(int index, const QVariant &value)
{
    // The current text is prepared only to learn its parameter order: index 0 names the first
    // parameter.
    m_statement.prepare(m_transaction.connection(), m_transaction, m_sql.join(u'\n'));
    const QStringList &names = m_statement.parameterNames();
    if (index < 0 || index >= names.size())
        throw DataError(QStringLiteral("%1 için parametre bulunamadı.").arg(name()),
                        QStringLiteral("İstenen parametre sırası: %1, parametre sayısı: %2.").arg(index).arg(names.size()));
    m_params.insert(names.at(index), value);
}

void Query::execQuery()
{
    close();
    m_statement.prepare(m_transaction.connection(), m_transaction, m_sql.join(u'\n'));
    m_statement.bind(m_transaction, [this](const QString &n) { return m_params.value(n); });
    if (!m_statement.hasCursor()) {
        m_statement.execute(m_transaction);
        return;
    }
    // The field index is rebuilt on each run, as a new text may give other columns.
    rebuildFieldIndex();
    m_statement.openCursor(m_transaction);
    m_eof = false;
    // The signals go out only when a first row arrived; without one the state stays Inactive.
    if (fetchRow()) {
        emit reset();
        emit stateChanged(state());
    }
}

bool Query::fetchRow()
{
    if (!m_statement.fetch()) {
        m_eof = true;
        return false;
    }
    m_row.resize(m_statement.fields().size());
    for (int i = 0; i < fieldCount(); ++i)
        m_row[i] = m_statement.value(i, m_transaction);
    ++m_fetched;
    m_hasRow = true;
    return true;
}

bool Query::next()
{
    if (m_eof)
        return false;
    if (fetchRow()) {
        // The row number counts from 0: after the second fetch it is 1.
        emit currentChanged(m_fetched - 1);
        return true;
    }
    return false;
}

void Query::close()
{
    m_statement.closeCursor();
    const bool had = m_hasRow;
    m_row.clear();
    m_fetched = 0;
    m_hasRow = false;
    m_eof = true;
    // Listeners hear of a close only when a row was showing.
    if (had) {
        emit reset();
        emit stateChanged(state());
    }
}

void Query::edit()
{
    throw DataError(QStringLiteral("Sorgu sonucu değiştirilemez."), QStringLiteral("%1 salt okunur bir sorgu.").arg(name()));
}

QVariant Query::value(int column) const
{
    return (m_hasRow && column >= 0 && column < static_cast<int>(m_row.size())) ? m_row[column] : QVariant();
}

void Query::setValue(int, const QVariant &)
{
    edit();
}

void Query::connectionClosing()
{
    close();
    m_statement.release();
}

void Query::transactionEnding(Transaction *transaction)
{
    // Only this query's own transaction closes its cursor; the row already read stays readable.
    if (transaction == &m_transaction)
        m_statement.closeCursor();
}
