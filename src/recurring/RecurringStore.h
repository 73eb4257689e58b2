#pragma once

#include "RecurringEntry.h"

#include <QList>

#include <optional>

class Transaction;

// The recurring entries in the ledger (DUZENLI_ISLEM), read and written in the caller's
// transaction; the caller commits.
namespace RecurringStore {

// In the order they were made; only the active ones when asked.
QList<RecurringEntry> entries(Transaction &transaction, bool activeOnly = false);

// Inserts the entry (id 0: a key is drawn and set) or updates the row of its id. A rule
// with a problem is refused before anything is written (AppError with problemText).
void save(Transaction &transaction, RecurringEntry &entry);

// Deletes the entry and the record of the occurrences it posted; the records stay.
void remove(Transaction &transaction, qint64 id);

// A new entry (id 0) made from a record of the ledger (TBL_HARCAMA or TBL_TAHSILAT by the
// kind): its fields, and every month on the record's day from its date on. Nothing when
// the record is not there.
std::optional<RecurringEntry> entryFromRecord(Transaction &transaction, RecurringEntry::Kind kind, qint64 recordKey);

// The select of the entries' columns, in the order read() takes them.
QString selectColumns();

} // namespace RecurringStore
