#pragma once

#include "TFrm_DataModule.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// A fresh ledger with the ledger module connected to it, as after a login.
class LedgerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.Database.setDatabaseName(db.ledgerFile());
        m.Database.connect();
    }

    // What another program would see: a separate connection, committed rows only.
    QVariant outside(const QString &sql) { return scalar(db.ledgerFile(), sql); }

    TestDatabase db;
    TFrm_DataModule m;
};
