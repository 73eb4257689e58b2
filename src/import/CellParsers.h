#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// How a file writes its numbers: "1.234,56" (Turkish) or "1,234.56" (English). Decided once
// per file from all its amount cells, because a lone "1,234" is either.
enum class NumberForm { Turkish, English };

NumberForm detectNumberForm(const QStringList &amountCells);

// An amount as a bookkeeper's file writes it: "1.234,56", "-1.234,56", "1.234,56-",
// "(1.234,56)", "1.234,56 TL", "₺1.234,56", "1234", "0,5". Grouping must fall every three
// digits. Empty for anything else (including an empty cell).
std::optional<Money> parseAmount(const QString &cell, NumberForm form);

// The currency a cell names, as an ISO code: "TL", "TRY", "₺" → "TRY"; a three-letter code
// as written; empty when the cell names none.
QString currencyOfCell(const QString &cell);

// Whether a file's currency is an ISO code as the lines keep it: three capital letters.
bool isCurrencyCode(const QString &code);

// A date as "13.12.2026", "13/12/2026", "2026-12-13", "13.12.26" (20xx), optionally with a
// time after it ("13.12.2026 14:05", "13.12.2026 14:05:33", "2026-12-13T14:05:33"), or a
// spreadsheet serial number in the 1900 date system of three digits or more ("46369",
// "46369,5"). Empty otherwise.
std::optional<QDate> parseDate(const QString &cell);

// The day of a spreadsheet serial number in the 1900 date system (1 is 1 January 1900; 60,
// Excel's 29 February 1900, is none).
std::optional<QDate> dateOfSerial(qint64 days);
