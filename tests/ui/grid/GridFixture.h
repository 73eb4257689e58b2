/*
 * Provides the base fixture for the grid tests. SetUp points the data module's database at the
 * fresh ledger file that TestDatabase provides, and connects. The helpers fill tables by running
 * SQL on that file by path, outside the module's connection. openExpenses then reopens the expense
 * dataset so it reads those rows. Tests commit the module's transaction before comparing with
 * outside.
 */
#pragma once

#include "TFrm_DataModule.h"
#include "TestDatabase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// gtest picks up this PrintTo for QString, so a failed comparison prints the text in quotes rather
// than raw bytes.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A fresh ledger with the ledger module connected, and small tables filled from outside.
class GridFixture : public ::testing::Test
{
protected:
    // This must run before any dataset of m opens, since they all go through this connection.
    void SetUp() override
    {
        m.Database.setDatabaseName(db.ledgerFile());
        m.Database.connect();
    }

    // What another program would see: committed rows only.
    QVariant outside(const QString &sql) { return scalar(db.ledgerFile(), sql); }

    // Expense rows; nullptr stands for null.
    struct Expense
    {
        int id;
        const char *date;        // 'dd.mm.yyyy'
        const char *description;
        const char *amount;      // "1234.50"
        const char *paid;        // "1", "0"
    };

    // Builds one insert whose rows are selects from rdb$database joined by union all, one per
    // Expense. The casts give every column a type, so a null literal still has one. For example,
    // {5, nullptr, "Boş", nullptr, "0"} becomes select 5, cast(null as date), cast('Boş' as
    // varchar(500)), cast(null as numeric(18,2)), cast(0 as smallint), 'TL'.
    void addExpenses(const std::vector<Expense> &rows)
    {
        QStringList selects;
        const auto literal = [](const char *v) { return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("null"); };
        // Amount and paid are inserted unquoted, so "1234.50" reaches the database as a numeric
        // literal.
        const auto number = [](const char *v) { return v ? QString::fromUtf8(v) : QStringLiteral("null"); };
        for (const Expense &e : rows)
            selects << QStringLiteral("select %1, cast(%2 as date), cast(%3 as varchar(500)), cast(%4 as numeric(18,2)), "
                                      "cast(%5 as smallint), 'TL' from rdb$database")
                           .arg(e.id).arg(literal(e.date), literal(e.description), number(e.amount), number(e.paid));
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA, ODENDI, PARA_BIRIMI) ")
                                     + selects.join(QStringLiteral(" union all ")));
    }

    // Expense types 1, 2, ... with these names.
    void addExpenseTypes(const QStringList &names)
    {
        QStringList selects;
        for (qsizetype i = 0; i < names.size(); ++i)
            selects << QStringLiteral("select %1, cast('%2' as varchar(100)) from rdb$database").arg(i + 1).arg(names.at(i));
        execute(db.ledgerFile(), QStringLiteral("insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) ")
                                     + selects.join(QStringLiteral(" union all ")));
        // Restarts the ID sequence at the number of names inserted, so keys generated later follow
        // the ones given here.
        execute(db.ledgerFile(), QStringLiteral("alter sequence GEN_TBL_HARCAMA_TURU_ID restart with %1").arg(names.size()));
    }

    // The expense card dataset over the whole table, in key order.
    DataSet &openExpenses()
    {
        DataSet &ds = m.Tbl_HarcamaKarti;
        // Closing first makes the new select take effect and rereads rows inserted from outside
        // since the last open.
        ds.close();
        ds.setSelectSql({QStringLiteral("select * from TBL_HARCAMA order by ID")});
        ds.open();
        return ds;
    }

    // Declared before m, so the module and its connection go before the database that TestDatabase
    // holds.
    TestDatabase db;
    TFrm_DataModule m;
};
