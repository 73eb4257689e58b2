#pragma once

#include "Connection.h"
#include "RecordSet.h"
#include "Statement.h"

#include <QStringList>

#include <vector>

class Transaction;

// The scratch statement runner: a window closes it, clears its text, adds the lines of a
// new statement, sets its parameters by name and runs it. A select fetches its first row
// at once, so recordCount() tells whether anything was found.
class Query : public RecordSet, public ConnectionClient
{
    Q_OBJECT
public:
    Query(QString name, Transaction &transaction, QObject *parent = nullptr);
    ~Query() override;

    Transaction &transaction() const { return m_transaction; }

    void clearSql();
    void addLine(const QString &line);
    void setSql(const QStringList &lines);
    const QStringList &sql() const { return m_sql; }

    void setParam(const QString &name, const QVariant &value);
    void setParamByIndex(int index, const QVariant &value);

    // Runs the statement in its transaction (started if need be).
    void execQuery();
    // Rows fetched so far: 0 or 1 right after execQuery() of a select.
    int recordCount() const { return m_fetched; }
    bool next();
    bool eof() const { return m_eof; }
    // Rows the last insert, update or delete touched.
    quint64 affectedRecords() { return m_statement.affectedRecords(); }

    // RecordSet: a query's row is read-only.
    State state() const override { return m_hasRow ? State::Browse : State::Inactive; }
    void open() override { execQuery(); }
    void close() override;
    void edit() override;
    void post() override {}
    void cancel() override {}
    bool hasCurrentRecord() const override { return m_hasRow; }
    int fieldCount() const override { return static_cast<int>(m_statement.fields().size()); }
    const FieldInfo &fieldInfo(int column) const override { return m_statement.fields().at(column); }
    QVariant value(int column) const override;
    void setValue(int column, const QVariant &value) override;

    void connectionClosing() override;
    void transactionEnding(Transaction *transaction) override;

private:
    bool fetchRow();

    Transaction &m_transaction;
    QStringList m_sql;
    QHash<QString, QVariant> m_params;
    Statement m_statement;
    std::vector<QVariant> m_row;
    int m_fetched = 0;
    bool m_hasRow = false;
    bool m_eof = true;
};
