#pragma once

// What every statement reader must hold to, whatever bytes it is given: a refused file has
// no lines; every line has a real date and a currency; every problem says where and why;
// and reading is deterministic (the same bytes give the same lines).

#include "FuzzSupport.h"
#include "StatementLine.h"

namespace fuzz {

inline QString describe(const StatementLine &line)
{
    return line.date.toString(Qt::ISODate) + QLatin1Char(' ') + line.amount.toString() + QLatin1Char(' ')
        + shown(line.description);
}

template<typename Read>
void checkStatementRead(const Read &read)
{
    if (!read.error.isEmpty())
        FUZZ_CHECK(read.lines.isEmpty(), shown(read.error));
    for (const StatementLine &line : read.lines) {
        FUZZ_CHECK(line.date.isValid(), describe(line));
        FUZZ_CHECK(!line.valueDate || line.valueDate->isValid(), describe(line));
        FUZZ_CHECK(line.currency.size() == 3, describe(line) + QLatin1Char(' ') + shown(line.currency));
        FUZZ_CHECK(!line.reference || !line.reference->trimmed().isEmpty(), describe(line));
    }
    for (const StatementProblem &problem : read.problems)
        FUZZ_CHECK(problem.row >= 0 && !problem.reason.isEmpty(), QString::number(problem.row) + shown(problem.reason));
}

template<typename Read>
void checkSameLines(const Read &a, const Read &b)
{
    FUZZ_CHECK(a.lines.size() == b.lines.size() && a.problems.size() == b.problems.size() && a.error == b.error,
               shown(a.error) + QLatin1Char('/') + shown(b.error));
    for (qsizetype i = 0; i < a.lines.size(); ++i)
        FUZZ_CHECK(a.lines[i].amount == b.lines[i].amount && a.lines[i].date == b.lines[i].date
                       && a.lines[i].description == b.lines[i].description,
                   describe(a.lines[i]) + QLatin1Char('/') + describe(b.lines[i]));
}

} // namespace fuzz
