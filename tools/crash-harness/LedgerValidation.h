#pragma once

#include <QString>

// What the engine's own validation (gfix -v -full) found in a ledger. The engine sorts its
// findings into errors and warnings. A process killed in the middle of its work leaves
// warnings behind: pages it had taken but not yet linked (orphans, database page
// warnings), fill bits of pointer pages not yet brought up to date (pointer page
// warnings), an index page split whose upper level was not yet written (index page
// warnings; searches still reach every key through the sibling pages, which the audit's
// index check confirms). Errors are damage.
struct Validation
{
    QString errors;     // empty when validation found no error
    QString warnings;   // empty when it found no warning
};

// Sorts gfix's output. A line gfix is not known to print is an error rather than passed
// over.
Validation classifyValidation(const QString &gfixOutput);

// Runs gfix on the ledger (a plain path: the embedded engine opens it, no server is
// involved). A gfix that fails or does not finish is an error.
Validation validateLedger(const QString &ledgerFile);
