#pragma once

#include "FieldInfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
}
class Connection;
class Transaction;

// A prepared statement with named parameters, its input message and its output row
// buffer. Datasets and the scratch query are built on it; windows never see it.
class Statement
{
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Prepares the text (named parameters allowed). A statement prepared before on the
    // same attachment with the same text is kept.
    void prepare(Connection &connection, Transaction &transaction, const QString &sql);
    bool isPreparedFor(const Connection &connection, const QString &sql) const;
    bool isPrepared() const { return m_statement != nullptr; }
    void release();

    // Distinct parameter names, upper-cased, in order of first appearance.
    const QStringList &parameterNames() const { return m_distinctNames; }
    const QList<FieldInfo> &parameters() const { return m_paramInfo; }

    // Fills the input message: valueFor(name) gives each parameter's value.
    void bind(Transaction &transaction, const std::function<QVariant(const QString &upperName)> &valueFor);
    // The parameter markers in the order they stand in the text, upper-cased (a name used
    // twice stands twice), and one marker's value. The message keeps what it was given
    // from one execution to the next.
    const QStringList &markerNames() const { return m_markerNames; }
    void bindMarker(Transaction &transaction, int marker, const QVariant &value);

    bool hasCursor() const { return m_hasCursor; }
    // Runs a statement without a cursor.
    void execute(Transaction &transaction);
    // How many rows the last execution inserted, updated or deleted (one more round trip
    // to a server, so only asked where it matters).
    quint64 affectedRecords();
    void openCursor(Transaction &transaction);
    // Reads the next row into the output buffer; false (and the cursor closed) at the end.
    bool fetch();
    bool cursorOpen() const { return m_cursor != nullptr; }
    void closeCursor();

    const QList<FieldInfo> &fields() const { return m_fields; }
    bool isNull(int column) const;
    const unsigned char *raw(int column) const;
    // Text bytes of a CHAR or VARCHAR column (UTF-8), trailing blanks of CHAR removed.
    QByteArrayView textBytes(int column) const;
    // The current row's value of a column, as FieldValue's value types.
    QVariant value(int column, Transaction &transaction) const;
    QByteArray readMemo(int column, Transaction &transaction) const;

private:
    void describe();
    void writeParam(Transaction &transaction, int index, const QVariant &value);

    Firebird::IStatement *m_statement = nullptr;
    Firebird::IResultSet *m_cursor = nullptr;
    Firebird::IMessageMetadata *m_inMeta = nullptr;
    Firebird::IMessageMetadata *m_outMeta = nullptr;
    Connection *m_connection = nullptr;
    quint64 m_epoch = 0;
    QString m_sql;
    QStringList m_markerNames;
    QStringList m_distinctNames;
    QList<FieldInfo> m_paramInfo;
    std::vector<unsigned> m_paramOffsets, m_paramNullOffsets;
    QList<FieldInfo> m_fields;
    std::vector<unsigned> m_offsets, m_nullOffsets;
    std::vector<unsigned char> m_in, m_out;
    bool m_hasCursor = false;
};
