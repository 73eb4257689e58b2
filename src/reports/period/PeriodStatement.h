#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

struct PeriodReportDescription;

// The filter values one run of a period report reads, as the filter record holds them;
// an empty field is an empty optional (or a null date, an empty text).
struct PeriodFilter
{
    QDate firstDate;
    QDate lastDate;
    std::optional<qint64> unit;         // the unit's key
    QString currency;                   // "TL", "USD", "EURO", "GP"; empty: every currency
    std::optional<qint64> paid;         // 1 paid only, 0 unpaid only; none: both
    std::optional<qint64> dateKind;     // 1 the transaction date, 2 the payment date
    std::optional<qint64> display;      // 1 grouped by type, 2 by payment instrument
};

// A run's statement: its lines in order, the values of the named parameters it uses, and
// how the grid's label column and the pie's slice labels read its label.
struct PeriodStatement
{
    QStringList lines;
    QList<std::pair<QString, QVariant>> params;
    QString labelField;                 // "harcama_turu" or "ODEME_ARACI"
    QString labelCaption;               // "Harcama Türü" or "Ödeme Aracı"
    QString amountField;                // "HARCAMA"
};

// The statement of the filter: the sum per type (display 1) or per payment instrument
// (display 2) of the records of the period, unit, currency and paid state the filter
// gives, each empty filter left out. The period needs a date kind; a date left empty
// leaves it open on that side, both empty drop it. The dates go in as literals in the
// program's date format, which the database reads day first. None when the display mode
// is neither 1 nor 2: there is no label to group by. A first date after the last is the
// window's to refuse before it asks for a statement.
std::optional<PeriodStatement> periodStatement(const PeriodReportDescription &description, const PeriodFilter &filter);
