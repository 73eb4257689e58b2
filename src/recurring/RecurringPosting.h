#pragma once

#include "Money.h"
#include "RecurringEntry.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>

class Connection;

// Posting the recurring entries: every occurrence due up to a day and not yet posted
// becomes a record, dated on its day, with no paid state, in the expenses or the
// collections. Each occurrence becomes a record exactly once, however many workstations
// post at the same moment: an entry is posted only under a lock on its row, the occurrences
// it has posted are read under that lock, and each new record is written together with its
// row in DUZENLI_KAYIT (whose key, the entry and the due day, refuses a second one) in one
// transaction that is committed once at the end, or not at all.
namespace RecurringPosting {

struct Posted
{
    RecurringEntry::Kind kind;
    qint64 entry = 0;
    QDate due;
    qint64 record = 0;
    QDate date;             // the record's date: the due day, or the Monday after it
    QString description;
    Money amount;
    QString currency;
};

struct Result
{
    QList<Posted> posted;
    // Said once each: an entry whose unit, type, subtype or payment instrument was deleted
    // from its list posts without it, and forgets it; an entry that another program held
    // (another workstation posting it, or a user changing it) is left for the next time.
    QStringList notices;
};

// Posts on a connection of its own (the posting runs beside the windows, off the
// interface's thread). Throws DbError when the posting failed; nothing of it stays then,
// and the next posting tries again.
Result post(Connection &connection, const QDate &today);

// The line that tells the user what was posted: "3 düzenli işlem kaydedildi: 2 harcama
// (1.500,00 TL), 1 tahsilat (250,00 USD)"; empty when nothing was.
QString summary(const Result &result);

} // namespace RecurringPosting
