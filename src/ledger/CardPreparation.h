#pragma once

#include "LedgerKind.h"

#include <QVariant>

// How a list sets up the card dataset before it opens a card on it. Each leaves the card
// dataset open on the record to show; what it posts waits uncommitted in the cards'
// transaction until the card saves or cancels. The rights checks and the messages about
// an empty list belong to the list.
namespace CardPreparation {

// "Yeni": a new record dated today in TL, posted at once.
void newRecord(LedgerKind kind);
// "Kopyala": a copy of the record with the key, under a new key and outside any instalment
// group, posted and put into edit.
void copyRecord(LedgerKind kind, const QVariant &id);
// "Düzenle": the record with the key.
void editRecord(LedgerKind kind, const QVariant &id);

// The copy itself: a new record (new key, no group number) with every other column of the
// card dataset's current record, posted and put into edit.
void cloneCurrent(DataSet &card);

} // namespace CardPreparation
