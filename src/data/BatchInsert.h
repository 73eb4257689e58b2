#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class Transaction;

// New records of one table written as one unit: their keys drawn from the table's
// generator in one step, one prepared insert run for every record, and one commit at the
// end. When anything fails on the way, none of the records stays: they are undone back to
// a savepoint taken before the first, so whatever else the transaction holds is left as
// it was, and the error is thrown on.
class BatchInsert
{
public:
    // The columns written besides the key, in the order of each row's values.
    BatchInsert(QString table, QString keyField, QString generator, QStringList columns);

    // A column that carries the first record's key in every record: the number that
    // groups them, unique because the generator never gives a key twice.
    void setGroupColumn(const QString &column);

    // Values of the columns, in order (a null QVariant writes null).
    void addRow(std::vector<QVariant> values);
    int rowCount() const { return static_cast<int>(m_rows.size()); }

    // Writes every row in the transaction and commits it (retaining). Returns the first
    // record's key; the others follow it one by one. Without rows it writes nothing and
    // returns 0.
    qint64 commit(Transaction &transaction);

private:
    QString insertSql() const;
    void writeRows(Transaction &transaction, qint64 firstKey);

    QString m_table;
    QString m_keyField;
    QString m_generator;
    QStringList m_columns;
    int m_groupColumn = -1;
    std::vector<std::vector<QVariant>> m_rows;
};
