#pragma once

#include "StatementLine.h"

#include <QByteArray>

// Reads a SWIFT MT940 customer statement (with or without the SWIFT blocks around it, one
// or several statements in a file): a line per :61: field, its :86: field (over any number
// of lines) as the description. The entry date is the line's date and the value date its
// value date; the bank's reference after "//" (else the customer's, unless NONREF) is the
// line's reference. Each statement's :60F:/:60M: opening balance plus its lines must give
// its :62F:/:62M: closing balance, else a problem says so; a statement without a closing
// balance (a file cut short) is a problem too.
StatementRead readMt940Statement(const QByteArray &bytes);

// Whether the bytes look like MT940: a :20: field and a :61: or :60F: field at line starts.
bool looksLikeMt940(const QByteArray &bytes);
