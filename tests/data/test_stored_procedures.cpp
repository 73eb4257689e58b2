// The ledger's two stored procedures on a small hand-made ledger whose every sum is
// worked out in fixtures/small_ledger_expected.md; the expected tables are read from
// that file, so the document and the test cannot drift apart.

#include "FixtureFile.h"
#include "LedgerFixture.h"
#include "Money.h"
#include "SqlScript.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// One worked table from the document: the label and statement from its heading, the column names
// from the first table row, and the later rows as plain cell texts.
struct ExpectedTable
{
    QString label;
    QString sql;
    QStringList columns;
    QList<QStringList> rows;
};

// Markdown rows begin and end with a pipe, so splitting "| 1 | x |" gives "", " 1 ", " x ", "".
// Dropping the first and last parts and trimming leaves 1 and x.
QStringList cells(const QString &line)
{
    QStringList parts = line.split(u'|');
    parts = parts.mid(1, parts.size() - 2);
    for (QString &p : parts)
        p = p.trimmed();
    return parts;
}

// Every "### label: `statement`" heading with the table that follows it.
QList<ExpectedTable> expectedTables()
{
    // Compiled once. The first capture is the label up to the first colon; the second is the
    // statement between backticks.
    static const QRegularExpression heading(QStringLiteral("^### ([^:]+): `([^`]+)`"));
    QList<ExpectedTable> tables;
    for (const QString &line : fixture("small_ledger_expected.md").split(u'\n')) {
        // A heading starts a new table. Pipe lines before any heading and the |--- separator lines
        // are ignored. The first pipe line after a heading becomes the column names.
        if (const auto m = heading.match(line); m.hasMatch()) {
            tables.append({m.captured(1), m.captured(2), {}, {}});
        } else if (!tables.isEmpty() && line.startsWith(u'|') && !line.startsWith(QLatin1String("|---"))) {
            ExpectedTable &t = tables.last();
            if (t.columns.isEmpty())
                t.columns = cells(line);
            else
                t.rows.append(cells(line));
        }
    }
    return tables;
}

// Compares one result cell with the document's text: "null", an ISO date, a decimal
// with a point, or plain text. An empty cell is 0.00 in the yearly summary.
void expectCell(const Field &field, QString expected, const QString &where)
{
    const bool isAmount = field.info().type == FieldType::Numeric;
    // The blank is replaced before the null check, so an empty amount cell can never mean null.
    if (expected.isEmpty() && isAmount)
        expected = QStringLiteral("0.00");
    if (expected == QLatin1String("null")) {
        EXPECT_TRUE(field.isNull()) << where.toStdString() << " is " << field.asString().toStdString();
        return;
    }
    // ASSERT_FALSE returns from this helper only; the caller goes on to its next cell.
    ASSERT_FALSE(field.isNull()) << where.toStdString();
    if (isAmount)
        EXPECT_EQ(field.asMoney().toString(), Money::parse(expected.replace(u'.', u','))->toString()) << where.toStdString();
    else if (field.info().type == FieldType::Date)
        EXPECT_EQ(field.asDate(), QDate::fromString(expected, QStringLiteral("yyyy-MM-dd"))) << where.toStdString();
    else
        EXPECT_EQ(field.asString(), expected) << where.toStdString();
}

// Each test starts from the base ledger and then loads the small hand-made ledger into it through
// the second transaction.
class StoredProcedureTest : public LedgerFixture
{
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        runSqlScript(m.Database, m.Transaction2, fixture("small_ledger.sql"));
    }

    // Every call reuses the same report data set. It is closed before its statement changes,
    // parameters are bound after the statement is set, and a reference obtained by an earlier call
    // now shows the new result.
    DataSet &run(const QString &sql, const QVariantMap &params = {})
    {
        DataSet &r = m.Tbl_Rapor;
        r.close();
        r.setSelectSql({sql});
        for (auto it = params.begin(); it != params.end(); ++it)
            r.setParam(it.key(), it.value());
        r.open();
        return r;
    }
};

} // namespace

TEST_F(StoredProcedureTest, TriggerFillsDayMonthYearFromTheDate)
{
    // The row dated 15 January 2023 has its day, month and year columns filled by the trigger.
    EXPECT_EQ(outside(QStringLiteral("select VGUN || '.' || VAY || '.' || VYIL from TBL_HARCAMA where ID = 1")).toString(),
              QStringLiteral("15.1.2023"));
    // Exactly one row has no date, and its year stays null.
    EXPECT_EQ(outside(QStringLiteral("select count(*) from TBL_HARCAMA where TARIH is null and VYIL is null")).toLongLong(), 1);
}

TEST_F(StoredProcedureTest, YearlySummaryMatchesTheWorkedTables)
{
    int checked = 0;
    for (const ExpectedTable &t : expectedTables()) {
        if (!t.sql.contains(QLatin1String("SP_AYLIK")))
            continue;
        SCOPED_TRACE(t.label.toStdString() + ": " + t.sql.toStdString());
        DataSet &r = run(t.sql);
        // The counts must match before rows are addressed by position.
        ASSERT_EQ(r.recordCount(), t.rows.size());
        for (int row = 0; row < t.rows.size(); ++row) {
            // Rows are matched by position, so the procedure's order must equal the document's
            // order.
            r.moveTo(row);
            for (int c = 0; c < t.columns.size(); ++c)
                expectCell(r.field(t.columns.at(c)), t.rows.at(row).at(c),
                           QStringLiteral("row %1 (%2) %3").arg(row).arg(t.rows.at(row).at(0), t.columns.at(c)));
        }
        ++checked;
    }
    // Five yearly tables are expected. A heading the pattern no longer matches would drop a table
    // silently, and this count catches that.
    EXPECT_EQ(checked, 5);

    // The window passes its empty filters as nulls through parameters.
    DataSet &r = run(QStringLiteral("select * from SP_AYLIK(:p1,:p2,:p3) "),
                     {{QStringLiteral("p1"), 2023}, {QStringLiteral("p2"), QStringLiteral("TL")}, {QStringLiteral("p3"), QVariant()}});
    ASSERT_TRUE(r.locate(QStringLiteral("ACIKLAMA"), QStringLiteral("---HARCAMA TOPLAM---")));
    EXPECT_EQ(r.field(QStringLiteral("TOPLAM")).asString(), QStringLiteral("1636,97"));
}

TEST_F(StoredProcedureTest, StatementListsEveryRecordOnce)
{
    const auto tables = expectedTables();
    const auto all = std::find_if(tables.begin(), tables.end(),
                                  [](const ExpectedTable &t) { return t.sql == QLatin1String("select * from SP_HARCAMA_TAHSILAT"); });
    ASSERT_NE(all, tables.end());
    DataSet &r = run(all->sql);
    ASSERT_EQ(r.recordCount(), all->rows.size());
    // Rows are found by their description rather than by position, so this test does not check the
    // order.
    const int description = static_cast<int>(all->columns.indexOf(QStringLiteral("ACIKLAMA")));
    for (const QStringList &expected : all->rows) {
        SCOPED_TRACE(expected.at(description).toStdString());
        ASSERT_TRUE(r.locate(QStringLiteral("ACIKLAMA"), expected.at(description)));
        for (int c = 0; c < all->columns.size(); ++c) {
            // The document's HT header stands for the HARCAMA_TAHSILAT field.
            const QString column = all->columns.at(c) == QLatin1String("HT") ? QStringLiteral("HARCAMA_TAHSILAT") : all->columns.at(c);
            expectCell(r.field(column), expected.at(c), column);
        }
    }
}

TEST_F(StoredProcedureTest, StatementWindowFiltersAndOrders)
{
    struct Case { QString sql; QVariantMap params; QStringList order; };
    const Case cases[] = {
        {QStringLiteral("select * \n from SP_HARCAMA_TAHSILAT\n where 1=1\n and tarih between '01.01.2023' and '31.01.2023'\n"
                        " and PARA_BIRIMI=:p3\nORDER BY TARIH"),
         {{QStringLiteral("p3"), QStringLiteral("TL")}},
         {QStringLiteral("Peşin satış"), QStringLiteral("Kartlı satış"), QStringLiteral("Ocak kirası"),
          QStringLiteral("Elektrik faturası"), QStringLiteral("Elektrik ek"), QStringLiteral("Kartlı satış 2")}},
        {QStringLiteral("select * \n from SP_HARCAMA_TAHSILAT\n where 1=1\n and ODEME_TARIHI between '01.02.2024' and '31.03.2024'\n"
                        " and ODENDI=:p4\nORDER BY ODEME_TARIHI"),
         {{QStringLiteral("p4"), 0}},
         {QStringLiteral("Çay"), QStringLiteral("Şeker"), QStringLiteral("Vadeli 1/2")}},
    };
    // The window gives the period to the procedure as well: the same lines.
    const QStringList periodArguments = {QStringLiteral("('01.01.2023', '31.01.2023', 1)"),
                                         QStringLiteral("('01.02.2024', '31.03.2024', 2)")};
    int i = 0;
    for (const Case &c : cases) {
        // The period is inserted right after the procedure name. The replacement only matches the
        // name followed by a newline.
        const QString withPeriod = QString(c.sql).replace(QStringLiteral("SP_HARCAMA_TAHSILAT\n"),
                                                          QStringLiteral("SP_HARCAMA_TAHSILAT") + periodArguments.at(i++) + u'\n');
        // Without a replacement both runs would be the same statement, and the comparison would
        // prove nothing.
        ASSERT_NE(withPeriod, c.sql);
        for (const QString &sql : {c.sql, withPeriod}) {
            DataSet &r = run(sql, c.params);
            QStringList got;
            for (r.first(); !r.eof(); r.next())
                got.append(r.field(QStringLiteral("ACIKLAMA")).asString());
            EXPECT_EQ(got, c.order) << sql.toStdString();
        }
    }
    DataSet &r = run(QStringLiteral("select * from SP_HARCAMA_TAHSILAT where 1=1 ORDER BY TARIH"));
    EXPECT_EQ(r.recordCount(), 27);
    // Ascending order by date puts the undated record first, as Firebird sorts nulls first.
    EXPECT_EQ(r.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Tarihsiz"));
}
