#pragma once

#include "StatementLine.h"

#include <QByteArray>
#include <QStringView>

// Reads Turkish e-invoices and e-archive invoices (UBL-TR 1.2): one line per Invoice in the
// file (a bare invoice, or several in an envelope) with the issue date, the supplier's name
// (its PartyName, else the person's first and family names) and tax number (VKN or TCKN),
// the invoice's number, its ETTN (UUID) as the reference, the payable amount and currency,
// and the VAT (tax type 0015) per rate. An IADE (return) invoice brings money back and is a
// credit; every other type is a debit. An invoice whose lines and taxes do not add up to
// its payable amount is a problem, not a line. A file cut short or not well formed is
// refused whole.
StatementRead readUblInvoices(const QByteArray &bytes);

// The UBL invoice's namespace is known by its own tail (":ubl:schema:xsd:Invoice-2"),
// whatever name authority stands before it: the portal and the integrators write the
// OASIS one, and nothing else ends so.
inline constexpr char UblInvoiceNamespaceTail[] = ":ubl:schema:xsd:Invoice-2";
inline bool isUblInvoiceNamespace(QStringView uri)
{
    return uri.endsWith(QLatin1String(UblInvoiceNamespaceTail));
}
