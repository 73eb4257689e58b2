#pragma once

#include "Money.h"
#include "PivotEngine.h"
#include "PivotInput.h"
#include "PivotLayout.h"

#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

inline void PrintTo(const Money &m, std::ostream *os)
{
    *os << m.raw() << "e-4";
}

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The month names the report statements make, by month number.
inline QString monthName(int month)
{
    static const QStringList names = {
        QStringLiteral(" Ocak "), QStringLiteral(" Şubat "), QStringLiteral(" Mart "), QStringLiteral(" Nisan "),
        QStringLiteral(" Mayıs "), QStringLiteral(" Haziran "), QStringLiteral(" Temmuz "), QStringLiteral(" Ağustos "),
        QStringLiteral(" Eylül "), QStringLiteral(" Ekim "), QStringLiteral(" Kasım "), QStringLiteral(" Aralık "),
    };
    return month >= 1 && month <= 12 ? names.at(month - 1) : QString();
}

// One record of the tests' ledger, kept plainly beside the pivot's copy so that the tests
// can add up what they expect in the most direct way.
struct TestRecord
{
    int month = 0;              // 0 for null
    QDate date;                 // null date for none
    QString unit;
    std::optional<Money> amount;
};

inline QVariant monthValue(const TestRecord &r)
{
    return r.month ? QVariant(qint64(r.month)) : QVariant();
}

inline QVariant nameValue(const TestRecord &r)
{
    return r.month ? QVariant(monthName(r.month)) : QVariant();
}

// Columns VAY, AYLAR, TARIH, BIRIM (keys) and TUTAR (amount).
inline PivotInput inputOf(const std::vector<TestRecord> &records)
{
    PivotInput input({{QStringLiteral("VAY"), PivotInput::ColumnKind::Key},
                      {QStringLiteral("AYLAR"), PivotInput::ColumnKind::Key},
                      {QStringLiteral("TARIH"), PivotInput::ColumnKind::Key},
                      {QStringLiteral("BIRIM"), PivotInput::ColumnKind::Key},
                      {QStringLiteral("TUTAR"), PivotInput::ColumnKind::Amount}});
    for (const TestRecord &r : records)
        input.appendRow(QList<QVariant>{monthValue(r), nameValue(r), r.date.isValid() ? QVariant(r.date) : QVariant(),
                                        r.unit.isEmpty() ? QVariant() : QVariant(r.unit),
                                        r.amount ? QVariant::fromValue(*r.amount) : QVariant()});
    return input;
}

// The monthly report's arrangement: months across, names and dates down, the amount summed;
// units in the filter area.
inline PivotFields monthlyFields()
{
    PivotFields fields;
    PivotField ay{.name = QStringLiteral("Ay"), .column = QStringLiteral("VAY"), .caption = QStringLiteral("Ay"), .area = PivotArea::Column};
    PivotField aylar{.name = QStringLiteral("Aylar"), .column = QStringLiteral("AYLAR"), .caption = QStringLiteral("Aylar"),
                     .area = PivotArea::Row, .sortColumn = QStringLiteral("VAY")};
    PivotField tarih{.name = QStringLiteral("Tarih"), .column = QStringLiteral("TARIH"), .caption = QStringLiteral("İşlem Tarihi"),
                     .area = PivotArea::Row, .areaIndex = 1};
    PivotField birim{.name = QStringLiteral("Birim"), .column = QStringLiteral("BIRIM"), .caption = QStringLiteral("Birim"),
                     .area = PivotArea::Filter};
    PivotField tutar{.name = QStringLiteral("Tutar"), .column = QStringLiteral("TUTAR"), .caption = QStringLiteral("Tutar"),
                     .area = PivotArea::Data, .numberPattern = QStringLiteral(",0.00")};
    fields << ay << aylar << tarih << birim << tutar;
    return fields;
}

// Records over two years, with null months, dates and amounts here and there, amounts of
// a few hundredths to a few thousands, negative ones among them.
inline std::vector<TestRecord> randomRecords(int count, quint32 seed)
{
    QRandomGenerator g(seed);
    const QStringList units = {QStringLiteral("Merkez"), QStringLiteral("Şube"), QStringLiteral("Çarşı"), QString()};
    std::vector<TestRecord> records;
    for (int i = 0; i < count; ++i) {
        TestRecord r;
        const QDate date = QDate(2023, 1, 1).addDays(g.bounded(730));
        if (g.bounded(40) != 0) {
            r.date = date;
            r.month = date.month();
        } else if (g.bounded(2)) {
            r.month = date.month();   // a month without a date
        }
        r.unit = units.at(g.bounded(units.size()));
        if (g.bounded(30) != 0)
            r.amount = Money::fromRaw((g.bounded(2000000) - 200000) * 100);
        records.push_back(r);
    }
    return records;
}
