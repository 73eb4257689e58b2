#pragma once

#include "SheetCells.h"

#include <QByteArray>

#include <optional>
#include <string_view>
#include <utility>

// A cell address as .xlsx writes it ("B12", "$B$12", "Sayfa1!B12"): zero-based row and
// column; empty for anything else.
std::optional<std::pair<qint64, qint64>> cellOfA1(std::string_view address);

// liborcus 0.17 leaves out the cells an .xlsx holds as inline strings (t="inlineStr"),
// which streaming writers use instead of the shared string table (libxlsxwriter in its
// constant-memory mode, the writers of many banks' portals). They are read here from the
// sheets' XML and added to the workbook's sheets, matched through the workbook's list of
// sheets and its relations. Throws on a damaged archive.
void addXlsxInlineStrings(const QByteArray &bytes, Workbook &book);
