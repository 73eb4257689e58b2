#pragma once

#include <QDate>

class Connection;

// Fills an empty ledger with a believable, repeatable company history: lookup entries,
// expenseCount expenses and a quarter as many collections spread over the three years
// before 'today', Turkish descriptions of 20 to 40 characters, instalment groups, paid and
// unpaid records and several currencies. The same arguments always give the same rows.
void fillDemoLedger(Connection &ledger, int expenseCount, const QDate &today);
