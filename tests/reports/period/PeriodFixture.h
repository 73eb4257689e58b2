#pragma once

#include "DataGrid.h"
#include "GridModel.h"
#include "DataPieChart.h"
#include "Formats.h"
#include "LedgerWindowFixture.h"
#include "Money.h"
#include "PeriodReport.h"
#include "PeriodStatement.h"
#include "Query.h"
#include "SqlScript.h"
#include "TestPrinting.h"
#include "TFrm_HarcamaRapor1.h"
#include "TFrm_TahsilatRapor1.h"
#include "WindowOpener.h"

#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <optional>
#include <ostream>

// What differs between the two reports, as the tests see it: how to open one, and the
// tables and columns its sums come from.
struct Twin
{
    const char *name;
    std::function<void()> open;
    QString caption;
    QString table;          // "TBL_HARCAMA"
    QString amount;         // "HARCAMA"
    QString typeColumn;     // "HARCAMA_TURU"
    QString typeTable;      // "TBL_HARCAMA_TURU"
    QString unitColumn;     // "HARCAMA_BIRIMI"
};

inline const Twin ExpenseTwin{"harcama", [] { WindowOpener::openModal(Frm_HarcamaRapor1); }, QStringLiteral("Harcamalar"),
                              QStringLiteral("TBL_HARCAMA"), QStringLiteral("HARCAMA"), QStringLiteral("HARCAMA_TURU"),
                              QStringLiteral("TBL_HARCAMA_TURU"), QStringLiteral("HARCAMA_BIRIMI")};
inline const Twin CollectionTwin{"tahsilat", [] { WindowOpener::openModal(Frm_TahsilatRapor1); }, QStringLiteral("Tahsilatlar"),
                                 QStringLiteral("TBL_TAHSILAT"), QStringLiteral("TAHSILAT"), QStringLiteral("TAHSILAT_TURU"),
                                 QStringLiteral("TBL_TAHSILAT_TURU"), QStringLiteral("TAHSILAT_BIRIMI")};

inline void PrintTo(const Twin &twin, std::ostream *os)
{
    *os << twin.name;
}

// One ledger record as the tests read it, straight from its table.
struct LedgerRecord
{
    QDate date;
    QDate paymentDate;
    std::optional<qint64> unit, type, instrument, paid;
    QString currency;
    std::optional<Money> amount;
};

// Label and amount of each row, as the grid shows them (or as the tests expect them).
using Figures = QMap<QString, QString>;

// The small hand-made ledger (tests/fixtures/small_ledger.sql) under a report window.
class PeriodFixture : public LedgerWindowFixture
{
protected:
    void SetUp() override
    {
        LedgerWindowFixture::SetUp();
        QFile f(QStringLiteral(NURV_FIXTURES_DIR "/small_ledger.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        runSqlScript(ledger.Database, ledger.Transaction2, QString::fromUtf8(f.readAll()));
        ledger.Transaction2.commitRetaining();
    }

    // Opens the report, runs the step inside it and closes it.
    void runReport(const Twin &twin, const std::function<void(PeriodReport &)> &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            QApplication::setActiveWindow(&window);
            step(static_cast<PeriodReport &>(window));
            window.close();
        });
        twin.open();
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(script.unexpectedWindows(), 0);
        EXPECT_EQ(Frm_HarcamaRapor1, nullptr) << "the window freed itself and cleared its global";
        EXPECT_EQ(Frm_TahsilatRapor1, nullptr);
    }

    // Puts the filter into the filter record and presses "Listele".
    static void list(PeriodReport &report, const PeriodFilter &filter)
    {
        MemDataSet &f = report.Tbl_Sorgu;
        const auto put = [&](const QString &field, const QVariant &value) { f.field(field).setValue(value); };
        const auto number = [](const std::optional<qint64> &v) { return v ? QVariant(*v) : QVariant(); };
        f.edit();
        put(QStringLiteral("FTARIH"), filter.firstDate.isValid() ? QVariant(filter.firstDate) : QVariant());
        put(QStringLiteral("STARIH"), filter.lastDate.isValid() ? QVariant(filter.lastDate) : QVariant());
        put(report.description().unitField, number(filter.unit));
        put(QStringLiteral("PARA_BIRIMI"), filter.currency.isEmpty() ? QVariant() : QVariant(filter.currency));
        put(QStringLiteral("ODEME"), number(filter.paid));
        put(QStringLiteral("TARIH"), number(filter.dateKind));
        put(QStringLiteral("GOSTERIM"), number(filter.display));
        f.post();
        report.cxButton1->click();
    }

    // The grid's rows: label and amount as shown.
    static Figures shown(PeriodReport &report)
    {
        DataGrid &grid = *report.cxGrid1;
        grid.footerText(0);   // every row read
        Figures figures;
        for (int row = 0; row < grid.rowCount(); ++row) {
            EXPECT_FALSE(figures.contains(grid.displayText(row, 0))) << "one row per label";
            figures.insert(grid.displayText(row, 0), grid.displayText(row, 1));
        }
        return figures;
    }

    // Every record of the twin's table, read with a plain statement of the test's own.
    QList<LedgerRecord> records(const Twin &twin)
    {
        Query q(QStringLiteral("records"), ledger.Transaction1);
        q.setSql({QStringLiteral("select TARIH, ODEME_TARIHI, %1, %2, ODEME_ARACI, ODENDI, PARA_BIRIMI, %3 from %4")
                      .arg(twin.unitColumn, twin.typeColumn, twin.amount, twin.table)});
        q.execQuery();
        QList<LedgerRecord> list;
        const auto number = [&](int c) { return q.field(c).isNull() ? std::nullopt : std::optional<qint64>(q.field(c).asInteger()); };
        while (q.hasCurrentRecord()) {
            LedgerRecord r;
            r.date = q.field(0).asDate();
            r.paymentDate = q.field(1).asDate();
            r.unit = number(2);
            r.type = number(3);
            r.instrument = number(4);
            r.paid = number(5);
            r.currency = q.field(6).asString();
            if (!q.field(7).isNull())
                r.amount = q.field(7).asMoney();
            list << r;
            if (!q.next())
                break;
        }
        return list;
    }

    // The names of a lookup table by key.
    QMap<qint64, QString> names(const QString &table, const QString &column)
    {
        Query q(QStringLiteral("names"), ledger.Transaction1);
        q.setSql({QStringLiteral("select ID, %1 from %2").arg(column, table)});
        q.execQuery();
        QMap<qint64, QString> map;
        while (q.hasCurrentRecord()) {
            map.insert(q.field(0).asInteger(), q.field(1).asString());
            if (!q.next())
                break;
        }
        return map;
    }

    // What the report must show for the filter, worked out record by record: a record
    // counts when its date of the chosen kind lies in the period (when a date kind and
    // either end are given; an end left empty leaves that side open), its unit, currency and paid state match the filled filters (an
    // empty paid flag is unpaid), and it falls into the group of its type's or
    // instrument's name (empty when it has none or it names no entry). A group's sum is
    // empty when none of its records has an amount.
    Figures expected(const Twin &twin, const PeriodFilter &filter)
    {
        const QMap<qint64, QString> labels = filter.display == 1
                                                 ? names(twin.typeTable, twin.typeColumn)
                                                 : names(QStringLiteral("TBL_ODEME_ARACI"), QStringLiteral("ODEME_ARACI"));
        QMap<QString, std::optional<Money>> sums;
        for (const LedgerRecord &r : records(twin)) {
            if ((filter.firstDate.isValid() || filter.lastDate.isValid()) && (filter.dateKind == 1 || filter.dateKind == 2)) {
                const QDate d = filter.dateKind == 1 ? r.date : r.paymentDate;
                if (!d.isValid() || (filter.firstDate.isValid() && d < filter.firstDate)
                    || (filter.lastDate.isValid() && d > filter.lastDate))
                    continue;
            }
            if (filter.unit && r.unit != filter.unit)
                continue;
            if (!filter.currency.isEmpty() && r.currency != filter.currency)
                continue;
            if (filter.paid && r.paid.value_or(0) != *filter.paid)
                continue;
            const std::optional<qint64> key = filter.display == 1 ? r.type : r.instrument;
            const QString label = key ? labels.value(*key) : QString();
            std::optional<Money> &sum = sums[label];
            if (r.amount)
                sum = sum.value_or(Money()) + *r.amount;
        }
        Figures figures;
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            figures.insert(it.key(), it.value() ? Formats::formatNumber(QStringLiteral(",0.00"), *it.value()) : QString());
        return figures;
    }

    // The total of the figures, as the footer shows it.
    static QString total(const Figures &figures)
    {
        Money sum;
        for (const QString &text : figures)
            if (!text.isEmpty())
                sum += *Money::parse(text);
        return Formats::formatNumber(QStringLiteral(",0.00"), sum);
    }

    static PeriodFilter month(int year, int month, std::optional<qint64> display = 1)
    {
        PeriodFilter f;
        f.firstDate = QDate(year, month, 1);
        f.lastDate = QDate(year, month, QDate(year, month, 1).daysInMonth());
        f.currency = QStringLiteral("TL");
        f.dateKind = 1;
        f.display = display;
        return f;
    }
};
