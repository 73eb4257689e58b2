#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QXmlStreamReader>

#include <optional>

// What the XML readers (CAMT.053, e-invoices) share.
namespace XmlRead {

// An xsd:decimal as the files write amounts: "1234.56", "-0.5", "100". No grouping, no
// exponent; more than four decimals round.
std::optional<Money> decimal(const QString &text);

// An xsd:date or the date of an xsd:dateTime ("2026-12-13", "2026-12-13T10:00:00+03:00"),
// taken as written (the day the bank or the supplier meant, not moved by a time zone).
std::optional<QDate> date(const QString &text);

// The Turkish message for an XML that stopped being readable: where, and whether it was cut
// short.
QString faultText(const QXmlStreamReader &xml);

} // namespace XmlRead
