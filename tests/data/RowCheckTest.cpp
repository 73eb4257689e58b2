// The row check's statement text: which statements it applies to, and that the condition
// it adds narrows the statement's own condition (whatever its ORs, comments and
// subqueries), run on a real database.

#include "DataError.h"
#include "LedgerFixture.h"
#include "Query.h"
#include "RowCheck.h"

TEST(RowCheck, WrittenTableOfUpdatesAndDeletesOnly)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("UPDATE TBL_HARCAMA\nSET \n    ACIKLAMA = :ACIKLAMA\nWHERE\n    ID = :OLD_ID"), QStringLiteral("TBL_HARCAMA")},
        {QStringLiteral("DELETE FROM\n    tbl_harcama\nWHERE\n    ID = :OLD_ID"), QStringLiteral("TBL_HARCAMA")},
        {QStringLiteral("/* by key */ delete from \"Küçük \"\"t\"\"\" where ID = 1"), QStringLiteral("Küçük \"t\"")},
        {QStringLiteral("-- update T\nupdate T1 set A = 1"), QStringLiteral("T1")},
        {QStringLiteral("UPDATE OR INSERT INTO T (ID) VALUES (1) MATCHING (ID)"), QString()},
        {QStringLiteral("insert into T (ID) values (1)"), QString()},
        {QStringLiteral("select * from T where ID = :OLD_ID"), QString()},
        {QStringLiteral("execute procedure P"), QString()},
    };
    // Each case pairs a statement with the table RowCheck::writtenTable must return: unquoted
    // names come back upper-cased, a quoted name keeps its case with doubled quotes made single,
    // comments are skipped, and UPDATE OR INSERT, INSERT, SELECT and EXECUTE give an empty string.
    for (const auto &[sql, table] : cases)
        EXPECT_EQ(RowCheck::writtenTable(sql), table) << sql.toStdString();
}

class RowCheckOnDatabase : public LedgerFixture
{
};

TEST_F(RowCheckOnDatabase, TheAddedConditionNarrowsTheStatementsOwn)
{
    struct Case
    {
        QString sql;
        QString condition;
        QString after;   // ID:A of every row after the statement
    };
    // Rows start as (ID,A,B) = (1,0,0),(2,0,1),(3,0,0). In the second case, "ID = 1 or ID = 2 and
    // B = 1" without grouping would also set row 1; expecting only 2:9 shows the added condition
    // narrows the whole original WHERE, even with a trailing line comment. With ROWS 1, row 2 is
    // updated, so the condition filters before the limit.
    const QList<Case> cases = {
        {QStringLiteral("update T set A = 9 where ID = 1 or ID = 2"), QStringLiteral("B = 0"), QStringLiteral("1:9,2:0,3:0")},
        {QStringLiteral("update T set A = 9 where ID = 1 or ID = 2 -- both"), QStringLiteral("B = 1"), QStringLiteral("1:0,2:9,3:0")},
        {QStringLiteral("update T set A = (select max(ID) from T where B = 1) where ID in (select ID from T where B = 0)"),
         QStringLiteral("ID = 3"), QStringLiteral("1:0,2:0,3:2")},
        {QStringLiteral("update T set A = 9 where 'where' = 'where' /* where */"), QStringLiteral("ID > 1"),
         QStringLiteral("1:0,2:9,3:9")},
        {QStringLiteral("update T set A = 9 where ID > 0 rows 1"), QStringLiteral("B = 1"), QStringLiteral("1:0,2:9,3:0")},
        {QStringLiteral("delete from T"), QStringLiteral("B = 1"), QStringLiteral("1:0,3:0")},
    };
    // Everything runs in one transaction: commitRetaining makes the new table usable by the
    // statements that follow, and the final rollback discards the table and its rows.
    Transaction &t = m.Transaction;
    m.Database.executeImmediate(t, QStringLiteral("create table T (ID integer, A integer, B integer)"));
    t.commitRetaining();
    for (const Case &c : cases) {
        // Each case starts again from the same three rows, so its expected text does not depend on
        // the case before it.
        m.Database.executeImmediate(t, QStringLiteral("delete from T"));
        m.Database.executeImmediate(t, QStringLiteral("insert into T select 1, 0, 0 from rdb$database union all "
                                                      "select 2, 0, 1 from rdb$database union all select 3, 0, 0 from rdb$database"));
        m.Database.executeImmediate(t, RowCheck::withCondition(c.sql, c.condition));
        Query q(QStringLiteral("q"), t);
        // The ordered subquery makes LIST join the rows by ascending ID, so the result reads like
        // "1:0,2:9,3:0".
        q.setSql({QStringLiteral("select list(ID || ':' || A, ',') from (select ID, A from T order by ID)")});
        q.execQuery();
        EXPECT_EQ(q.value(0).toString(), c.after) << RowCheck::withCondition(c.sql, c.condition).toStdString();
        q.close();
    }
    t.rollback();
}

// Columns the ledger does not have yet: times and timestamps read to the millisecond while
// the column holds tenths of one more, a double, a number finer than an amount. A row as
// read still saves; a change to any of them is still seen.
TEST_F(RowCheckOnDatabase, TimesDoublesAndFineNumbersCompareAsRead)
{
    const QString file = db.ledgerFile();
    execute(file, QStringLiteral("create table T (ID integer not null primary key, AT_TIME time, STAMP timestamp, "
                                 "D double precision, N numeric(18,6), X varchar(10))"));
    execute(file, QStringLiteral("insert into T values (1, '23:59:59.9999', '2026-03-05 10:11:12.3456', 0.1, 1.234567, 'a')"));
    DataSet ds(QStringLiteral("T"), m.Transaction);
    ds.setSelectSql({QStringLiteral("select * from T")});
    ds.setUpdateSql({QStringLiteral("update T set X = :X where ID = :OLD_ID")});
    ds.setRefreshSql({QStringLiteral("select * from T where ID = :OLD_ID")});
    ds.open();
    ds.edit();
    ds.field(QStringLiteral("X")).setValue(QStringLiteral("b"));
    // Saving a row that nobody changed must succeed, even though every column is finer than what
    // the dataset reads.
    EXPECT_NO_THROW(ds.post());
    m.Transaction.commitRetaining();

    // Each change stays within the column's own precision, e.g. the stamp's ...12.3456 becomes
    // ...12.3466, so the milliseconds read change from .345 to .346.
    for (const QString &change : {QStringLiteral("AT_TIME = '23:59:59.9980'"), QStringLiteral("STAMP = '2026-03-05 10:11:12.3466'"),
                                  QStringLiteral("D = 0.1000000001"), QStringLiteral("N = 1.234568")}) {
        // Re-reading brings the dataset up to the last committed change, so only the change made
        // after edit() separates the row from what was read.
        ds.refreshCurrent();
        ds.edit();
        ds.field(QStringLiteral("X")).setValue(QStringLiteral("c"));
        execute(file, QStringLiteral("update T set %1").arg(change));
        EXPECT_THROW(ds.post(), RowConflictError) << change.toStdString();
        // Cancelling drops the edit so the next pass can refresh and edit again.
        ds.cancel();
    }
    m.Transaction.rollback();
}
