#pragma once

#include <QString>

class TFrm_DataModule;

// The reference of the list benchmarks: the expense list's rows fetched straight through
// the Firebird API into plain vectors, what any program must at least do to have them in
// memory. The statement gives the expense list's columns in their order. Milliseconds.
double rawFetchMs(TFrm_DataModule &module, const QString &statement);
