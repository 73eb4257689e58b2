#pragma once

#include "Connection.h"
#include "RecordSet.h"
#include "RowStore.h"
#include "Statement.h"

#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class Transaction;

// A dataset over a Firebird statement, as the windows use it: a select statement and
// the insert, update, delete and refresh statements that write single rows back at once,
// each given as lines of text with named parameters (":NAME" takes the row's new value of
// column NAME, ":OLD_NAME" the value as read). Rows are fetched on demand and held
// compactly; a new record takes the database's column defaults and, where the dataset has
// one, its generator's next value as soon as it is started. After every post the row is
// re-read with the refresh statement, so values the database sets show at once. An update
// or delete finds its row only as it was read (RowCheck): when another user has changed
// or deleted it since, it writes nothing and throws RowConflictError.
class DataSet : public RecordSet, public ConnectionClient
{
    Q_OBJECT
public:
    DataSet(QString name, Transaction &transaction, QObject *parent = nullptr);
    ~DataSet() override;

    Transaction &transaction() const { return m_transaction; }

    // Statements. Changing the select closes the dataset and forgets its parameters.
    void setSelectSql(const QStringList &lines);
    const QStringList &selectSql() const { return m_selectSql; }
    void clearSelectSql() { setSelectSql({}); }
    void addSelectLine(const QString &line);
    void setInsertSql(const QStringList &lines) { m_insertSql = lines; }
    void setUpdateSql(const QStringList &lines) { m_updateSql = lines; }
    void setDeleteSql(const QStringList &lines) { m_deleteSql = lines; }
    void setRefreshSql(const QStringList &lines) { m_refreshSql = lines; }
    const QStringList &insertSql() const { return m_insertSql; }
    const QStringList &updateSql() const { return m_updateSql; }
    const QStringList &deleteSql() const { return m_deleteSql; }
    const QStringList &refreshSql() const { return m_refreshSql; }
    // The key field and the generator that fills it when a record is started.
    void setGenerator(const QString &keyField, const QString &generator);
    const QString &generator() const { return m_generator; }

    // Parameters of the select statement, by name (case-insensitive) or by position.
    void prepare();
    QStringList parameterNames();
    void setParam(const QString &name, const QVariant &value);
    void setParamByIndex(int index, const QVariant &value);
    QVariant param(const QString &name) const;

    // RecordSet
    State state() const override { return m_state; }
    void open() override;
    void close() override;
    void edit() override;
    void post() override;
    void cancel() override;
    // Whether the record being edited holds anything its row as read does not: a new
    // record always does; an edited one only once a value differs, so that a value typed
    // and then typed back is no change.
    bool isModified() const;
    bool hasCurrentRecord() const override { return m_current >= 0; }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    const FieldInfo &fieldInfo(int column) const override { return m_fields.at(column); }
    QVariant value(int column) const override;
    void setValue(int column, const QVariant &value) override;

    // Rows. Counting fetches every row, as the windows expect an exact count.
    int recordCount();
    bool isEmpty();
    int fetchedCount() const { return static_cast<int>(m_order.size()); }
    bool fetchedAll() const { return m_fetchedAll; }
    void fetchAll();
    // Fetches until the row exists; false when the result has fewer rows.
    bool ensureRow(int row);
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, int column) const;
    // Bytes the fetched rows take, for the benchmark.
    size_t memoryUsed() const { return m_store.bytesUsed() + m_order.capacity() * sizeof(int); }

    // Navigation; moving away from a record being edited posts it first.
    int currentRow() const { return m_current; }
    void moveTo(int row);
    void first();
    void last();
    bool next();
    void prior();
    // After next() ran past the last row, or when there are no rows.
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    enum LocateOption { NoOptions = 0, CaseInsensitive = 1, PartialKey = 2 };
    // Moves to the first row whose field equals the value (compared in text form).
    bool locate(const QString &fieldName, const QVariant &value, int options = NoOptions);

    // Starts a new record at the current row (insert) or after the last (append).
    void insert();
    void append();
    // Deletes the current row in the database at once.
    void remove();
    // Posts a pending edit, then re-reads the current row from the database.
    void refreshCurrent();
    // Runs the select again, keeping the current record where it can be found by key.
    void fullRefresh();

    // ConnectionClient
    void connectionClosing() override;
    void transactionEnding(Transaction *transaction) override;

private:
    void checkBrowseMode();
    void startRecord(int position);
    void executeWrite(const QStringList &sql, Statement &statement, bool useOldValues);
    void executeCheckedWrite(const QStringList &sql, Statement &statement);
    void rereadRow(std::vector<QVariant> &values);
    std::vector<QVariant> rowValues(int row) const;
    void storeRow(int row, const std::vector<QVariant> &values);
    void fetchUpTo(int count);
    void openCursor();
    int keyColumn() const;
    bool postedWhileReading(const Statement &row);
    std::vector<QVariant> newRecordValues();
    void prepareDefaults();
    QVariant parameterValue(const QString &upperName, const std::vector<QVariant> &values,
                            const std::vector<QVariant> &old) const;

    Transaction &m_transaction;
    QStringList m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    QString m_keyField, m_generator;
    QHash<QString, QVariant> m_params;

    Statement m_select, m_insert, m_update, m_delete, m_refresh, m_generatorQuery, m_defaults;
    quint64 m_defaultsEpoch = 0;
    std::vector<int> m_defaultColumns;   // dataset column of each column of m_defaults

    QList<FieldInfo> m_fields;
    RowStore m_store;
    std::vector<int> m_order;            // row number -> physical row in the store
    bool m_fetchedAll = true;
    // Keys of records this dataset posted while its cursor still had rows to give: the
    // cursor sees its own transaction's new rows and would bring them a second time.
    QSet<QString> m_posted;
    // Set while open() or fullRefresh() reads rows that their reset will announce.
    bool m_rereading = false;
    State m_state = State::Inactive;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    std::vector<QVariant> m_buffer;      // the record being edited or inserted
    std::vector<QVariant> m_old;         // its values as read
};
