// The crash harness's judgement of a ledger: it must see a plan that is not whole, a card
// record committed half-filled, an acknowledged save that is not there as acknowledged,
// and damage that gfix reports; otherwise a crash run could pass without having looked.

#include "LedgerAudit.h"
#include "LedgerValidation.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using SaveRecord::Saved;

void insert(const TestDatabase &db, const QString &table, int id, const QString &group, const QString &description,
            const QString &amount)
{
    const QString column = table == QLatin1String("TBL_HARCAMA") ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
    execute(db.ledgerFile(), QStringLiteral("insert into %1 (ID, TARIH, TAKSIT_ID, ACIKLAMA, %2) values (%3, '01.03.2026', %4, %5, %6)")
                                 .arg(table, column).arg(id).arg(group, description, amount));
}

} // namespace

TEST(CrashAudit, FindsBrokenPlansHalfFilledCardsAndMissingSaves)
{
    TestDatabase db;
    const QString H = QStringLiteral("TBL_HARCAMA");
    const QString T = QStringLiteral("TBL_TAHSILAT");
    // Whole: a plan of three and a card.
    for (int id : {1, 2, 3})
        insert(db, H, id, QStringLiteral("1"), QStringLiteral("'taksit 3 toplam 300'"), QStringLiteral("1.00"));
    insert(db, H, 20, QStringLiteral("null"), QStringLiteral("'kart 550'"), QStringLiteral("5.50"));
    // A plan that lost its last record; a plan whose amounts do not add up to its total;
    // a plan whose records are not the consecutive keys from its group number on.
    for (int id : {10, 11})
        insert(db, T, id, QStringLiteral("10"), QStringLiteral("'taksit 3 toplam 300'"), QStringLiteral("1.00"));
    for (int id : {30, 31})
        insert(db, T, id, QStringLiteral("30"), QStringLiteral("'taksit 2 toplam 300'"), QStringLiteral("1.00"));
    for (int id : {40, 42})
        insert(db, H, id, QStringLiteral("40"), QStringLiteral("'taksit 2 toplam 200'"), QStringLiteral("1.00"));
    // The empty record the card starts with, committed without what was typed into it.
    insert(db, T, 21, QStringLiteral("null"), QStringLiteral("null"), QStringLiteral("null"));

    const QList<Saved> acknowledged = {
        {Saved::Kind::Plan, H, 1, 3, 300},
        {Saved::Kind::Card, H, 20, 1, 550},
        {Saved::Kind::Card, T, 99, 1, 100},      // not there
        {Saved::Kind::Card, T, 20, 1, 550},      // in the other table
        {Saved::Kind::Plan, H, 1, 3, 301},       // there, but not as acknowledged
    };
    const AuditResult result = auditLedger(db.ledgerFile(), acknowledged);

    QStringList partial = result.partial;
    partial.sort();
    ASSERT_EQ(partial.size(), 4) << partial.join(u'\n').toStdString();
    EXPECT_TRUE(partial.at(0).startsWith(QLatin1String("TBL_HARCAMA plan 40:")));
    EXPECT_TRUE(partial.at(1).startsWith(QLatin1String("TBL_TAHSILAT card 21:")));
    EXPECT_TRUE(partial.at(2).startsWith(QLatin1String("TBL_TAHSILAT plan 10:")));
    EXPECT_TRUE(partial.at(3).startsWith(QLatin1String("TBL_TAHSILAT plan 30:")));
    EXPECT_EQ(result.lost, acknowledged.mid(2));
    EXPECT_EQ(result.indexMisses, QStringList());
}

TEST(CrashAudit, SortsGfixFindingsIntoDamageAndWhatAKillLeaves)
{
    struct Case
    {
        const char *output;
        bool errors;
        bool warnings;
    };
    const Case cases[] = {
        {"", false, false},
        {"Summary of validation errors\n\tNumber of pointer page warnings\t: 6\n"
         "\tNumber of database page warnings\t: 8", false, true},
        {"Summary of validation errors\n\tNumber of record level errors\t: 1\n"
         "\tNumber of database page warnings\t: 2", true, true},
        {"Summary of validation errors\n\tNumber of index page warnings\t: 1", false, true},
        {"Summary of validation errors\n\tNumber of index page errors\t: 1", true, false},
        {"Summary of validation errors\n\tNumber of data page errors\t: 0", false, false},
        {"I/O error during \"open\" operation", true, false},
    };
    for (const Case &c : cases) {
        const Validation v = classifyValidation(QString::fromUtf8(c.output));
        EXPECT_EQ(!v.errors.isEmpty(), c.errors) << c.output;
        EXPECT_EQ(!v.warnings.isEmpty(), c.warnings) << c.output;
    }

    TestDatabase db;
    const Validation fresh = validateLedger(db.ledgerFile());
    EXPECT_EQ(fresh.errors, QString());
    EXPECT_EQ(fresh.warnings, QString());
}

// The postings of recurring entries: whole (every occurrence up to the posting day, each
// with its record) or absent; a record of an entry without its occurrence row, or an
// acknowledged posting that is not there as acknowledged, is found.
TEST(CrashAudit, FindsPostingsOfRecurringEntriesThatAreNotWhole)
{
    TestDatabase db;
    const QString ledger = db.ledgerFile();
    // Entry 1: three occurrences (every ten days, three times), posted whole.
    // Entry 2: the same rule, one occurrence lost its record. Entry 3: posted in part.
    // Entry 4: not posted at all (a kill before the commit), which is whole.
    for (int id : {1, 2, 3, 4})
        execute(ledger, QStringLiteral("insert into DUZENLI_ISLEM (ID, KAYIT_TURU, ACIKLAMA, TUTAR, KURAL, ARALIK, ILK_TARIH, "
                                       "ADET) values (%1, 'H', 'duzenli 250', 2.50, 2, 10, '2026-01-01', 3)")
                           .arg(id));
    int key = 100;
    const auto post = [&](int entry, const char *due, bool withRecord) {
        if (withRecord)
            execute(ledger, QStringLiteral("insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA) values (%1, '%2', "
                                           "'duzenli 250', 2.50)")
                                .arg(key).arg(QLatin1String(due)));
        execute(ledger, QStringLiteral("insert into DUZENLI_KAYIT (DUZENLI_ID, VADE, KAYIT_ID) values (%1, '%2', %3)")
                            .arg(entry).arg(QLatin1String(due)).arg(key));
        ++key;
    };
    for (const char *due : {"2026-01-01", "2026-01-11", "2026-01-21"}) {
        post(1, due, true);
        post(2, due, qstrcmp(due, "2026-01-11") != 0);
    }
    post(3, "2026-01-01", true);
    // A record that says it is an entry's, with no occurrence row.
    execute(ledger, "insert into TBL_HARCAMA (ID, TARIH, ACIKLAMA, HARCAMA) values (500, '2026-02-01', 'duzenli 250', 2.50)");

    const QList<Saved> acknowledged = {
        {Saved::Kind::Posting, QStringLiteral("TBL_HARCAMA"), 1, 3, 250},
        {Saved::Kind::Posting, QStringLiteral("TBL_HARCAMA"), 4, 3, 250},   // acknowledged, yet not there
    };
    const AuditResult result = auditLedger(ledger, acknowledged);
    QStringList partial = result.partial;
    partial.sort();
    ASSERT_EQ(partial.size(), 3) << partial.join(u'\n').toStdString();
    EXPECT_TRUE(partial.at(0).startsWith(QLatin1String("TBL_HARCAMA record 500"))) << partial.at(0).toStdString();
    EXPECT_TRUE(partial.at(1).startsWith(QLatin1String("entry 2: 3 occurrences posted of 3, 2 with"))) << partial.at(1).toStdString();
    EXPECT_TRUE(partial.at(2).startsWith(QLatin1String("entry 3: 1 occurrences posted of 3"))) << partial.at(2).toStdString();
    EXPECT_EQ(result.lost, acknowledged.mid(1));
    EXPECT_EQ(SaveRecord::parseLine(SaveRecord::postingLine(QStringLiteral("TBL_TAHSILAT"), 7, 12, 99)),
              (QList<Saved>{{Saved::Kind::Posting, QStringLiteral("TBL_TAHSILAT"), 7, 12, 99}}));
}
