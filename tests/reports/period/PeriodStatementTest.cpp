// The statement a period report sends, piece by piece, for the filters a user can leave
// empty or fill; no database needed.

#include "PeriodReportDescription.h"
#include "PeriodStatement.h"
#include "TestPrinting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds a filter with every field set for March 2023 (unit 2, USD, unpaid, date kind 1) and the
// display mode given, so each statement test can empty one field.
PeriodFilter everything(qint64 display)
{
    PeriodFilter f;
    f.firstDate = QDate(2023, 3, 1);
    f.lastDate = QDate(2023, 3, 31);
    f.unit = 2;
    f.currency = QStringLiteral("USD");
    f.paid = 0;
    f.dateKind = 1;
    f.display = display;
    return f;
}

TEST(PeriodStatementTest, ExpensesByTypeWithEveryFilterFilled)
{
    const auto s = periodStatement(expensePeriodReport(), everything(1));
    ASSERT_TRUE(s);
    // The dates go inline as dd.MM.yyyy text, while unit, currency and paid state go in as named
    // parameters. coalesce makes a null ODENDI count as 0, unpaid.
    EXPECT_EQ(s->lines, (QStringList{
                            QStringLiteral("select SUM(HARCAMA)AS HARCAMA, "),
                            QStringLiteral(" tbl_harcama_turu.harcama_turu "),
                            QStringLiteral(" from TBL_HARCAMA"),
                            QStringLiteral(" left join tbl_harcama_turu on (TBL_HARCAMA.harcama_turu = tbl_harcama_turu.id)  "),
                            QStringLiteral(" where 1=1"),
                            QStringLiteral(" and tarih between '01.03.2023' and '31.03.2023'"),
                            QStringLiteral(" and TBL_HARCAMA.HARCAMA_BIRIMI=:p2"),
                            QStringLiteral(" and TBL_HARCAMA.PARA_BIRIMI=:p3"),
                            QStringLiteral(" and coalesce(TBL_HARCAMA.ODENDI, 0)=:p4"),
                            QStringLiteral(" GROUP BY tbl_harcama_turu.harcama_turu  "),
                        }));
    // The parameters follow the order of the conditions: unit, then currency, then paid. The dates
    // take none.
    ASSERT_EQ(s->params.size(), 3);
    EXPECT_EQ(s->params.at(0), (std::pair<QString, QVariant>(QStringLiteral("p2"), qint64(2))));
    EXPECT_EQ(s->params.at(1), (std::pair<QString, QVariant>(QStringLiteral("p3"), QStringLiteral("USD"))));
    EXPECT_EQ(s->params.at(2), (std::pair<QString, QVariant>(QStringLiteral("p4"), qint64(0))));
    // The label field keeps the lower case of the join table's column, while the amount field is
    // upper case.
    EXPECT_EQ(s->labelField, QStringLiteral("harcama_turu"));
    EXPECT_EQ(s->labelCaption, QStringLiteral("Harcama Türü"));
    EXPECT_EQ(s->amountField, QStringLiteral("HARCAMA"));
}

TEST(PeriodStatementTest, CollectionsByInstrumentByPaymentDate)
{
    PeriodFilter f = everything(2);
    // Date kind 2 moves the period onto ODEME_TARIHI. Display 2 joins and groups by
    // TBL_ODEME_ARACI instead of the type table.
    f.dateKind = 2;
    const auto s = periodStatement(collectionPeriodReport(), f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lines, (QStringList{
                            QStringLiteral("select SUM(TAHSILAT)AS TAHSILAT, "),
                            QStringLiteral(" TBL_ODEME_ARACI.ODEME_ARACI "),
                            QStringLiteral(" from TBL_TAHSILAT"),
                            QStringLiteral(" left join TBL_ODEME_ARACI on (TBL_TAHSILAT.ODEME_ARACI = TBL_ODEME_ARACI.id)  "),
                            QStringLiteral(" where 1=1"),
                            QStringLiteral(" and ODEME_TARIHI between '01.03.2023' and '31.03.2023'"),
                            QStringLiteral(" and TBL_TAHSILAT.TAHSILAT_BIRIMI=:p2"),
                            QStringLiteral(" and TBL_TAHSILAT.PARA_BIRIMI=:p3"),
                            QStringLiteral(" and coalesce(TBL_TAHSILAT.ODENDI, 0)=:p4"),
                            QStringLiteral(" GROUP BY TBL_ODEME_ARACI.ODEME_ARACI  "),
                        }));
    EXPECT_EQ(s->labelField, QStringLiteral("ODEME_ARACI"));
    EXPECT_EQ(s->labelCaption, QStringLiteral("Ödeme Aracı"));
    EXPECT_EQ(s->amountField, QStringLiteral("TAHSILAT"));

    // Switching to display 1 on the same filter changes only the label, join and GROUP BY lines
    // and the label field and caption.
    f.display = 1;
    const auto byType = periodStatement(collectionPeriodReport(), f);
    ASSERT_TRUE(byType);
    EXPECT_EQ(byType->lines.at(1), QStringLiteral(" TBL_TAHSILAT_TURU.TAHSILAT_TURU "));
    EXPECT_EQ(byType->lines.at(3),
              QStringLiteral(" left join TBL_TAHSILAT_TURU on (TBL_TAHSILAT.TAHSILAT_TURU = TBL_TAHSILAT_TURU.id)  "));
    EXPECT_EQ(byType->lines.last(), QStringLiteral(" GROUP BY TBL_TAHSILAT_TURU.TAHSILAT_TURU  "));
    EXPECT_EQ(byType->labelField, QStringLiteral("TAHSILAT_TURU"));
    EXPECT_EQ(byType->labelCaption, QStringLiteral("Tahsilat Türü"));
}

// The period needs a date kind and either date (one date alone leaves the other side
// open); every other filter left empty adds nothing and takes no parameter.
TEST(PeriodStatementTest, EmptyFiltersAddNothing)
{
    // period is the single date line expected after "where 1=1", or nullptr where no date
    // condition may appear.
    struct Case
    {
        const char *what;
        std::function<void(PeriodFilter &)> change;
        const char *period;
    };
    // One date alone gives a one-sided comparison. No date, no date kind, or kind 3, which neither
    // picker item stores, gives no date line.
    const Case cases[] = {
        {"both dates", [](PeriodFilter &) {}, " and tarih between '01.02.2024' and '29.02.2024'"},
        {"no first date", [](PeriodFilter &f) { f.firstDate = {}; }, " and tarih <= '29.02.2024'"},
        {"no last date", [](PeriodFilter &f) { f.lastDate = {}; }, " and tarih >= '01.02.2024'"},
        {"no last date, payment dates", [](PeriodFilter &f) { f.lastDate = {}; f.dateKind = 2; }, " and ODEME_TARIHI >= '01.02.2024'"},
        {"neither date", [](PeriodFilter &f) { f.firstDate = {}; f.lastDate = {}; }, nullptr},
        {"no date kind", [](PeriodFilter &f) { f.dateKind.reset(); }, nullptr},
        {"a date kind no picker offers", [](PeriodFilter &f) { f.dateKind = 3; }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Unit, currency and paid are left empty, so apart from the date line every case expects
        // the same lines and no parameters.
        PeriodFilter f;
        f.firstDate = QDate(2024, 2, 1);
        f.lastDate = QDate(2024, 2, 29);
        f.dateKind = 1;
        f.display = 1;
        c.change(f);
        const auto s = periodStatement(expensePeriodReport(), f);
        ASSERT_TRUE(s);
        QStringList expected{QStringLiteral("select SUM(HARCAMA)AS HARCAMA, "),
                             QStringLiteral(" tbl_harcama_turu.harcama_turu "), QStringLiteral(" from TBL_HARCAMA"),
                             QStringLiteral(" left join tbl_harcama_turu on (TBL_HARCAMA.harcama_turu = tbl_harcama_turu.id)  "),
                             QStringLiteral(" where 1=1")};
        // The date line, if any, sits between "where 1=1" and GROUP BY.
        if (c.period)
            expected << QString::fromUtf8(c.period);
        expected << QStringLiteral(" GROUP BY tbl_harcama_turu.harcama_turu  ");
        EXPECT_EQ(s->lines, expected);
        // No case may take a parameter, since the dates are written into the text and the other
        // filters are empty.
        EXPECT_TRUE(s->params.isEmpty());
    }
}

// Without a display mode there is no label to select or group by: no statement at all.
TEST(PeriodStatementTest, NoStatementWithoutADisplayMode)
{
    // A missing display, 0 and 3 give no statement for either report, even with every other filter
    // filled.
    for (const std::optional<qint64> display : {std::optional<qint64>(), std::optional<qint64>(0), std::optional<qint64>(3)}) {
        PeriodFilter f = everything(1);
        f.display = display;
        EXPECT_FALSE(periodStatement(expensePeriodReport(), f));
        EXPECT_FALSE(periodStatement(collectionPeriodReport(), f));
    }
}

} // namespace
