#pragma once

#include "AppError.h"

#include <QList>

// An error of the data layer that is not the database's own: a value that cannot be
// converted to a column's type, an operation in the wrong dataset state, a missing field.
// The message is Turkish and meant for the user; details carry the technical text.
class DataError : public AppError
{
public:
    using AppError::AppError;
};

// An update or delete found its row no longer as it was read: another user changed or
// deleted it in the meantime. Nothing was written and nothing else was undone; the dataset
// keeps the user's values in its edit buffer. Windows show it as a warning.
class RowConflictError : public DataError
{
public:
    explicit RowConflictError(QString details);

    static QString text();
};

// An error reported by Firebird. Carries the status vector's gds codes (match errors by
// code, never by text) and the engine's own message text in details().
class DbError : public DataError
{
public:
    DbError(QString message, QString details, QList<qint64> codes);

    const QList<qint64> &codes() const { return m_codes; }
    bool hasCode(qint64 code) const { return m_codes.contains(code); }

    // Another program already holds the database file (the embedded engine of another
    // process, or a server that locks it): the windows explain this in plain Turkish.
    bool isDatabaseInUse() const;
    // A row that another transaction holds (nowait lock conflict or update conflict):
    // another user is changing it right now. Windows show it as a warning.
    bool isLockConflict() const;
    // A unique constraint or a unique index refused the value.
    bool isUniqueViolation() const;

    // What a lock conflict tells the user.
    static QString lockConflictText();

    // Builds the error from a failed Firebird call's status.
    static DbError fromStatusText(const QString &engineText, QList<qint64> codes);

private:
    QList<qint64> m_codes;
};

// Firebird status codes the program recognises.
namespace GdsCode {
constexpr qint64 ArithmeticError = 335544321;   // numeric overflow or string truncation
constexpr qint64 ConversionError = 335544334;
constexpr qint64 Deadlock = 335544336;          // update conflicts with concurrent update
constexpr qint64 IoError = 335544344;
constexpr qint64 LockConflict = 335544345;      // lock conflict on no wait transaction
constexpr qint64 BadDbFormat = 335544323;
constexpr qint64 UniqueKeyViolation = 335544665;
constexpr qint64 DuplicateInUniqueIndex = 335544349; // a unique index that is no constraint
constexpr qint64 ForeignKey = 335544466;
constexpr qint64 NetworkError = 335544721;
constexpr qint64 LoginFailed = 335544472;
constexpr qint64 Unavailable = 335544375;
constexpr qint64 NumericOverflow = 335544779;
constexpr qint64 StringTruncation = 335544914;
constexpr qint64 DateRangeExceeded = 335544850;
constexpr qint64 TableUnknown = 335544580;
constexpr qint64 ColumnUnknown = 335544578;
constexpr qint64 DsqlError = 335544569;
constexpr qint64 NotValid = 335544347;          // validation error (CHECK, NOT NULL)
constexpr qint64 CheckConstraint = 335544558;
constexpr qint64 RecordNotFound = 335544381;
constexpr qint64 ShutdownOrInUse = 335544528;
constexpr qint64 ConnectionShutdown = 335544856;
constexpr qint64 EngineInstanceIncompatible = 335545253; // "Database already opened with engine instance, incompatible with current"
}
