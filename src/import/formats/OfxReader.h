#pragma once

#include "StatementLine.h"

#include <QByteArray>

// Reads an OFX or QFX statement (1.x SGML or 2.x XML, bank or credit card) through libofx:
// a line per transaction (STMTTRN) with its FITID as the reference, the date the user made
// it (DTUSER) or else the date it was posted (DTPOSTED, then the value date), TRNAMT as
// the signed amount, NAME and MEMO as the description, and the statement's CURDEF (or the
// transaction's own CURRENCY) as the currency; the ledger balance as the closing balance.
// libofx reads only from a file and writes to the console: the bytes go to a temporary
// file and its messages are turned off.
StatementRead readOfxStatement(const QByteArray &bytes);

// Whether the bytes look like OFX: an OFXHEADER line (1.x), an OFX processing instruction
// (2.x) or an <OFX> element near the start.
bool looksLikeOfx(const QByteArray &bytes);
