#pragma once

#include "SaveRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// Reads a ledger the crash driver wrote into (through a connection of its own, after the
// driver is gone) and judges it: every plan whole or absent, every card record complete,
// every acknowledged save present as it was acknowledged, every index of the two tables
// finding every row the table holds (a list or a report that reads through an index must
// not miss a record).
struct AuditResult
{
    QStringList partial;                // one line per broken plan or card record
    QList<SaveRecord::Saved> lost;      // acknowledged, but not in the ledger as acknowledged
    QStringList indexMisses;            // one line per index that finds fewer rows than there are
};

AuditResult auditLedger(const QString &ledgerFile, const QList<SaveRecord::Saved> &acknowledged);
