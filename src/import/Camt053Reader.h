#pragma once

#include "StatementLine.h"

#include <QByteArray>

// Reads an ISO 20022 bank-to-customer statement (camt.053, versions 02 to 08): a line per
// booked entry (Ntry) with its amount and currency, its credit or debit mark, its booking
// and value dates, the bank's reference (AcctSvcrRef, else NtryRef, else the end-to-end id)
// and the remittance text (else the entry's additional information) as the description.
// The statement's opening (OPBD, else PRCD) and closing (CLBD) balances must agree with its
// entries, else a problem says so. A file cut short or not well formed is refused whole.
StatementRead readCamt053Statement(const QByteArray &bytes);
