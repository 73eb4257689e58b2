/*
 * Turns a filter and a report description into the statement lines and bound parameters of one
 * run. The lines always come in this order: sum, label column, from, one join, "where 1=1", then
 * the optional date, unit, currency and paid conditions, and a closing group by that matches the
 * label chosen.
 */
#include "PeriodStatement.h"

#include "DatePeriod.h"
#include "PeriodReportDescription.h"

namespace {

// Payment instruments are shared by expenses and collections.
const QString InstrumentLabelPiece = QStringLiteral(" TBL_ODEME_ARACI.ODEME_ARACI ");
// Used for display mode 2 in either report, grouping by the instrument name that the description's
// instrumentJoinPiece brings in.
const QString InstrumentGroupPiece = QStringLiteral(" GROUP BY TBL_ODEME_ARACI.ODEME_ARACI  ");

} // namespace

std::optional<PeriodStatement> periodStatement(const PeriodReportDescription &d, const PeriodFilter &filter)
{
    if (filter.display != 1 && filter.display != 2)
        return std::nullopt;
    const bool byType = filter.display == 1;

    PeriodStatement s;
    // Display 2 uses the instrument column name for both reports, because InstrumentLabelPiece
    // selects ODEME_ARACI.
    s.labelField = byType ? d.typeField : QStringLiteral("ODEME_ARACI");
    s.labelCaption = byType ? d.typeCaption : QStringLiteral("Ödeme Aracı");
    s.amountField = d.amountField;

    s.lines << d.sumPiece;
    s.lines << (byType ? d.typeLabelPiece : InstrumentLabelPiece);
    s.lines << d.fromPiece;
    s.lines << (byType ? d.typeJoinPiece : d.instrumentJoinPiece);
    // Every later condition starts with " and", which is valid after this whether or not an
    // earlier condition was added.
    s.lines << QStringLiteral(" where 1=1");
    // Only dateKind 1 (tarih) or 2 (ODEME_TARIHI) adds a period; with no date kind, any dates set
    // are ignored.
    if (filter.dateKind == 1 || filter.dateKind == 2) {
        const QString column = filter.dateKind == 1 ? QStringLiteral("tarih") : QStringLiteral("ODEME_TARIHI");
        const QString period = DatePeriod::condition(column, filter.firstDate, filter.lastDate);
        if (!period.isEmpty())
            s.lines << period;
    }
    // An empty optional skips the unit, but a key of 0 still filters.
    if (filter.unit) {
        s.lines << d.unitPiece;
        s.params.append({QStringLiteral("p2"), *filter.unit});
    }
    if (!filter.currency.isEmpty()) {
        s.lines << d.currencyPiece;
        s.params.append({QStringLiteral("p3"), filter.currency});
    }
    // Paid 0 matches coalesce(ODENDI, 0), so records whose flag is still empty count as unpaid.
    if (filter.paid) {
        s.lines << d.paidPiece;
        s.params.append({QStringLiteral("p4"), *filter.paid});
    }
    // This group by has to name the same column as the label line added at 142, or the statement
    // would group by a column it does not select.
    s.lines << (byType ? d.typeGroupPiece : InstrumentGroupPiece);
    return s;
}
