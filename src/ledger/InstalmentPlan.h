#pragma once

#include "InstalmentSchedule.h"
#include "LedgerKind.h"

#include <QStringList>
#include <QVariant>

#include <vector>

// Writing an instalment plan into the ledger: one record per instalment, all under one
// group number, whole or not at all. The instalment entry saves through this, and so does
// anything else that must write a plan exactly as the window does.
namespace InstalmentPlan {

// The fields of the entry that each record of the plan copies, into the columns of the
// same names (besides the due date, the amount and the group number).
QStringList copiedFields(LedgerKind kind);

// Writes one record per row, with `copiedValues` (in the order of copiedFields) in each,
// in the card transaction of the ledger module in use, and commits it (retaining). When
// anything fails, none of the plan's records stays and the error is thrown on. Returns the
// group number (the first record's key).
qint64 save(LedgerKind kind, const std::vector<QVariant> &copiedValues,
            const QList<InstalmentSchedule::Instalment> &rows);

} // namespace InstalmentPlan
