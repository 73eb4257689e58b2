#pragma once

#include <QString>

// What the engine's own validation (gfix -v -full) found in a ledger. The engine sorts its
// findings into errors and warnings. A process killed in the middle of its work leaves
// pages it had taken but not yet linked (orphans, counted as database page warnings) and
// fill bits of pointer pages not yet brought up to date (pointer page warnings); the
// engine puts both right itself. Errors are damage.
struct Validation
{
    QString errors;     // empty when validation found no error
    QString warnings;   // empty when it found no warning of those two kinds
};

// Sorts gfix's output. Only the two kinds of warning above are warnings; any other finding,
// and a line gfix is not known to print, is an error rather than passed over.
Validation classifyValidation(const QString &gfixOutput);

// Runs gfix on the ledger (a plain path: the embedded engine opens it, no server is
// involved). A gfix that fails or does not finish is an error.
Validation validateLedger(const QString &ledgerFile);
