#pragma once

#include <QDate>

#include <functional>

class Connection;

// Told how many of the generated records have been written and how many there are in all;
// it may throw to stop the filling (the ledger is then left to the caller to remove).
using DemoProgress = std::function<void(qint64 done, qint64 total)>;

// Fills an empty ledger with a believable, repeatable company history: lookup entries,
// expenseCount expenses and a quarter as many collections spread over the three years
// before 'today', Turkish descriptions of 20 to 40 characters, instalment groups, paid and
// unpaid records and several currencies. The same arguments always give the same rows.
// Progress is reported every few thousand records and once more at the end.
void fillDemoLedger(Connection &ledger, int expenseCount, const QDate &today, const DemoProgress &progress = {});
