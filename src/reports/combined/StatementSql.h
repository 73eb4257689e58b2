#pragma once

#include <QStringList>

class RecordSet;

// The statement window's select, line by line, from its filter record (FTARIH, STARIH,
// TARIH, PARA_BIRIMI, ODEME): every line of SP_HARCAMA_TAHSILAT narrowed by the period
// (open on a side whose date is empty), the currency (:p3) and the paid state (:p4). A
// first date after the last is the window's to refuse before it asks for the lines.
//
// The lines are ordered by the date the period is of (orderField) in the window's grid,
// not by the database: Firebird 3 sorts a procedure's lines at the full declared width of
// their texts, several kilobytes a line, which took longer than reading the month itself.
// The grid's order is stable, so lines of one day keep the procedure's order.
//
// The period is given to the procedure as well as set as a condition on its lines: the
// procedure then reads only the period's records through the date indexes, where a
// condition on its result alone would have it read and join every record of the ledger
// first. The condition stays, so that the lines are the period's whatever the ledger's
// procedure does with its inputs.
namespace StatementSql {

QStringList lines(RecordSet &filter);
// "TARIH" or "ODEME_TARIHI"; empty when no date is chosen.
QString orderField(RecordSet &filter);

} // namespace StatementSql
