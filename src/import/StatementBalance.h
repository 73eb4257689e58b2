#pragma once

#include "StatementLine.h"

#include <optional>

// A statement that gives its opening and closing balances must hold every movement between
// them: a line lost or misread (a file cut short, an amount read with the wrong sign) shows
// as a closing balance that does not agree. The problem names the figures; none when they
// agree.
std::optional<StatementProblem> closingBalanceProblem(Money opening, Money closing, Money movements,
                                                      int row, const QString &column);

// Money as a Turkish reader writes it: "1.234,56".
QString shownAmount(Money amount);
