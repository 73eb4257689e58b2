#pragma once

#include <QStringList>

class RecordSet;

// The statement window's select, line by line, from its filter record (FTARIH, STARIH,
// TARIH, PARA_BIRIMI, ODEME): every line of SP_HARCAMA_TAHSILAT narrowed by the period,
// the currency (:p3) and the paid state (:p4), ordered by the date the period is of.
//
// The period is given to the procedure as well as set as a condition on its lines: the
// procedure then reads only the period's records through the date indexes, where a
// condition on its result alone would have it read and join every record of the ledger
// first. The condition stays, so that the lines are the period's whatever the ledger's
// procedure does with its inputs.
namespace StatementSql {

QStringList lines(RecordSet &filter);

} // namespace StatementSql
