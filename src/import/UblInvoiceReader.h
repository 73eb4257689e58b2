#pragma once

#include "StatementLine.h"

#include <QByteArray>

// Reads Turkish e-invoices and e-archive invoices (UBL-TR 1.2): one line per Invoice in the
// file (a bare invoice, or several in an envelope) with the issue date, the supplier's name
// (its PartyName, else the person's first and family names) and tax number (VKN or TCKN),
// the invoice's number, its ETTN (UUID) as the reference, the payable amount and currency,
// and the VAT (tax type 0015) per rate. An IADE (return) invoice brings money back and is a
// credit; every other type is a debit. An invoice whose lines and taxes do not add up to
// its payable amount is a problem, not a line. A file cut short or not well formed is
// refused whole.
StatementRead readUblInvoices(const QByteArray &bytes);
