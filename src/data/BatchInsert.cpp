#include "BatchInsert.h"

#include "Connection.h"
#include "DataError.h"
#include "Statement.h"
#include "Transaction.h"

namespace {

const QString SavepointName = QStringLiteral("BATCH_INSERT");

} // namespace

BatchInsert::BatchInsert(QString table, QString keyField, QString generator, QStringList columns)
    : m_table(std::move(table)), m_keyField(std::move(keyField)), m_generator(std::move(generator)),
      m_columns(std::move(columns))
{
}

void BatchInsert::setGroupColumn(const QString &column)
{
    m_groupColumn = -1;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            m_groupColumn = i;
    if (m_groupColumn < 0)
        throw DataError(QStringLiteral("%1 tablosuna yazılacak sütunlar arasında %2 yok.").arg(m_table, column),
                        QStringLiteral("group column %1 is not among the columns written").arg(column));
}

void BatchInsert::addRow(std::vector<QVariant> values)
{
    if (values.size() != static_cast<size_t>(m_columns.size()))
        throw DataError(QStringLiteral("%1 tablosuna yazılacak değerler eksik.").arg(m_table),
                        QStringLiteral("%1 values for %2 columns").arg(values.size()).arg(m_columns.size()));
    m_rows.push_back(std::move(values));
}

QString BatchInsert::insertSql() const
{
    QStringList names{m_keyField};
    names += m_columns;
    QStringList params;
    for (const QString &name : std::as_const(names))
        params.append(u':' + name);
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(m_table, names.join(u','), params.join(u','));
}

qint64 BatchInsert::commit(Transaction &transaction)
{
    if (m_rows.empty())
        return 0;
    Connection &connection = transaction.connection();
    // Keys first: the generator is not rolled back, so keys reserved by a batch that then
    // fails are simply never used.
    Statement keys;
    keys.prepare(connection, transaction,
                 QStringLiteral("select gen_id(%1, %2) from rdb$database").arg(m_generator).arg(m_rows.size()));
    keys.bind(transaction, [](const QString &) { return QVariant(); });
    keys.openCursor(transaction);
    if (!keys.fetch())
        throw DataError(QStringLiteral("%1 için yeni kayıt numarası alınamadı.").arg(m_table),
                        QStringLiteral("%1 returned no row").arg(m_generator));
    const qint64 firstKey = keys.value(0, transaction).toLongLong() - static_cast<qint64>(m_rows.size()) + 1;
    keys.closeCursor();

    connection.executeImmediate(transaction, QStringLiteral("savepoint ") + SavepointName);
    try {
        writeRows(transaction, firstKey);
        transaction.commitRetaining();
    } catch (...) {
        // The insert that failed has undone itself; this undoes the ones before it. When
        // even that fails (the connection is gone), the first error is the one to tell.
        try {
            connection.executeImmediate(transaction, QStringLiteral("rollback to savepoint ") + SavepointName);
            connection.executeImmediate(transaction, QStringLiteral("release savepoint ") + SavepointName + QStringLiteral(" only"));
        } catch (const DataError &) {
        }
        throw;
    }
    return firstKey;
}

void BatchInsert::writeRows(Transaction &transaction, qint64 firstKey)
{
    Statement insert;
    insert.prepare(transaction.connection(), transaction, insertSql());
    // What each parameter marker takes: the key, the group number or a column's value.
    constexpr int Key = -1;
    constexpr int Group = -2;
    std::vector<int> source;
    for (const QString &name : insert.markerNames()) {
        int column = Key;
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                column = i == m_groupColumn ? Group : i;
        source.push_back(column);
    }
    // The message keeps its values between executions: a value equal to the previous
    // row's is not written again (the records of a plan share most of theirs).
    const std::vector<QVariant> *previous = nullptr;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        const std::vector<QVariant> &values = m_rows[row];
        for (size_t marker = 0; marker < source.size(); ++marker) {
            const int column = source[marker];
            const int m = static_cast<int>(marker);
            if (column == Key)
                insert.bindMarker(transaction, m, firstKey + static_cast<qint64>(row));
            else if (column == Group ? !previous : !previous || (*previous)[column] != values[column])
                insert.bindMarker(transaction, m, column == Group ? QVariant(firstKey) : values[column]);
        }
        insert.execute(transaction);
        previous = &values;
    }
}
