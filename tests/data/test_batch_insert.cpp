// New records written as one unit: keys from the generator in one step, one commit, and
// nothing left behind when a record in the middle is refused.

#include "BatchInsert.h"
#include "DataError.h"
#include "LedgerFixture.h"
#include "Money.h"

#include <QDate>

namespace {

class BatchInsertTest : public LedgerFixture
{
protected:
    // The value lists that addRow passes follow the four column order given here. Keys are drawn
    // from GEN_TBL_HARCAMA_ID into ID.
    BatchInsert expenses()
    {
        BatchInsert batch(QStringLiteral("TBL_HARCAMA"), QStringLiteral("ID"), QStringLiteral("GEN_TBL_HARCAMA_ID"),
                          {QStringLiteral("ACIKLAMA"), QStringLiteral("TAKSIT_ID"), QStringLiteral("ODEME_TARIHI"),
                           QStringLiteral("HARCAMA")});
        // Given in lower case while the column list is upper case, so the match must ignore case.
        // A name outside the list throws, as the last test shows.
        batch.setGroupColumn(QStringLiteral("taksit_id"));
        return batch;
    }

    // A null text becomes an invalid QVariant, stored as NULL and shown as "-" by the coalesce
    // below. TAKSIT_ID is left empty for the group key. cents are scaled by 2 digits, so 16667
    // becomes 166.67 and -1 becomes -0.01.
    static void addRow(BatchInsert &batch, const char *text, QDate due, qint64 cents)
    {
        batch.addRow({text ? QVariant(QString::fromUtf8(text)) : QVariant(), QVariant(), due,
                      QVariant::fromValue(Money::fromScaled(cents, 2))});
    }

    // What the cards' own transaction sees, uncommitted rows included.
    qint64 insideCount(const QString &table)
    {
        Query &q = m.Tbl_Tmp;
        q.setSql({QStringLiteral("select count(*) from %1").arg(table)});
        q.execQuery();
        const qint64 n = q.value(0).toLongLong();
        q.close();
        return n;
    }

    QString outsideText(const QString &sql) { return outside(sql).toString(); }
};

} // namespace

TEST_F(BatchInsertTest, KeysComeFromTheGeneratorInOneStepAndTheFirstNumbersTheGroup)
{
    // After the restart the next generator value here is 42. That is what commit returns as the
    // first key, and it is also the TAKSIT_ID of all three rows, which take 42, 43 and 44.
    execute(db.ledgerFile(), QStringLiteral("alter sequence GEN_TBL_HARCAMA_ID restart with 41"));
    BatchInsert batch = expenses();
    addRow(batch, "Şubat", QDate(2026, 2, 5), 16667);
    addRow(batch, nullptr, QDate(2026, 3, 5), 16667);
    addRow(batch, "Nisan", QDate(2026, 4, 5), -1);
    EXPECT_EQ(batch.rowCount(), 3);
    EXPECT_EQ(batch.commit(m.Transaction), 42);

    EXPECT_EQ(outsideText(QStringLiteral(
                  "select list(ID || ':' || TAKSIT_ID || ':' || coalesce(ACIKLAMA, '-') || ':' || ODEME_TARIHI || ':' || HARCAMA, ' ') "
                  "from (select * from TBL_HARCAMA order by ID)")),
              QStringLiteral("42:42:Şubat:2026-02-05:166.67 43:42:-:2026-03-05:166.67 44:42:Nisan:2026-04-05:-0.01"))
        << "committed, with exact amounts";
    EXPECT_EQ(outside(QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, 0) from rdb$database")).toLongLong(), 44);
}

TEST_F(BatchInsertTest, ARecordRefusedInTheMiddleUndoesTheBatchAndNothingElse)
{
    // The check refuses only the third row, the one due on 5 April 2026.
    execute(db.ledgerFile(),
            QStringLiteral("alter table TBL_HARCAMA add constraint CK_TEST_NO_THIRD check (ODEME_TARIHI <> '05.04.2026')"));
    // Another window's record, waiting uncommitted in the same transaction.
    m.Tbl_Tmp.setSql({QStringLiteral("insert into TBL_TAHSILAT (ID, ACIKLAMA) values (7, 'bekleyen')")});
    // Left uncommitted in m.Transaction, to show that a failed batch rolls back only its own rows.
    m.Tbl_Tmp.execQuery();

    BatchInsert batch = expenses();
    addRow(batch, "Şubat", QDate(2026, 2, 5), 100);
    addRow(batch, "Mart", QDate(2026, 3, 5), 100);
    addRow(batch, "Nisan", QDate(2026, 4, 5), 100);
    addRow(batch, "Mayıs", QDate(2026, 5, 5), 100);
    try {
        batch.commit(m.Transaction);
        FAIL() << "the third record must be refused";
    } catch (const DbError &error) {
        EXPECT_TRUE(error.details().contains(QStringLiteral("CK_TEST_NO_THIRD"))) << error.details().toStdString();
    }
    EXPECT_EQ(insideCount(QStringLiteral("TBL_HARCAMA")), 0) << "not even the transaction holds a record of the batch";
    // The batch's failure did not roll back the whole transaction.
    EXPECT_EQ(insideCount(QStringLiteral("TBL_TAHSILAT")), 1) << "the other record is still waiting";
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_TAHSILAT")).toLongLong(), 0) << "and was not committed";

    // The keys it reserved are never given again.
    execute(db.ledgerFile(), QStringLiteral("alter table TBL_HARCAMA drop constraint CK_TEST_NO_THIRD"));
    // The failed attempt already drew keys 1 to 4, so the retry starts at 5. Its four rows take
    // IDs 5 to 8, all grouped under 5.
    EXPECT_EQ(batch.commit(m.Transaction), 5);
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA where TAKSIT_ID = 5 and ID between 5 and 8")).toLongLong(), 4);
}

TEST_F(BatchInsertTest, AnEmptyBatchWritesNothingAndRowsMustMatchTheColumns)
{
    BatchInsert batch = expenses();
    // With no rows, commit returns 0 and leaves the generator untouched.
    EXPECT_EQ(batch.commit(m.Transaction), 0);
    EXPECT_EQ(outside(QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, 0) from rdb$database")).toLongLong(), 0)
        << "no key taken";
    // A row must give exactly one value per column; one value against four throws.
    EXPECT_THROW(batch.addRow({QVariant()}), DataError);
    // KIMDEN is not among the batch's columns, so it cannot be the group column.
    EXPECT_THROW(batch.setGroupColumn(QStringLiteral("KIMDEN")), DataError);
}
