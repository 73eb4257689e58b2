#pragma once

#include "AppError.h"
#include "PrintHeading.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class ReportWindow;
class XlsTableSource;

// One of the six report windows run without being shown: made, its filter record set from
// the command line's filters over the window's own defaults, "Listele" pressed, and its grid
// or pivot handed over as the table the export writers read. What a user would see in the
// window is what the file gets.
namespace ReportRun {

// The reports by the names harcama-preview knows them by, with a line on each for --help.
struct Kind
{
    QString name;
    QString description;
};
const QList<Kind> &kinds();

// The filters the command line may give; whatever is not given keeps the window's default
// (this month, Turkish lira, transaction dates, by type, every unit and paid state, this year).
struct Filters
{
    std::optional<QDate> from;              // --from
    std::optional<QDate> to;                // --to
    std::optional<int> dateKind;            // --date: 1 transaction dates, 2 payment dates
    std::optional<QString> currency;        // --currency
    std::optional<QVariant> paid;           // --paid: null every record, 1 paid, 0 unpaid
    std::optional<QString> unit;            // --unit, by name
    std::optional<QString> type;            // --type, by name
    std::optional<int> groupBy;             // --by: 1 type, 2 payment instrument
    std::optional<int> year;                // --year
};

// A filter given that the report has not (--year for a period report): the command line
// was wrong, not the ledger.
struct FilterNotInReport : AppError
{
    explicit FilterNotInReport(const QString &option);
};

// The report made and listed. Throws AppError (Turkish) for an unknown report, a filter the
// report does not have, a unit or type of no such name, or what the window itself refuses
// (a first date after the last).
class Run
{
public:
    Run(const QString &kind, const Filters &filters);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // The window's grid or pivot as the export reads it, every row of it.
    std::unique_ptr<XlsTableSource> table();
    // The heading a PDF's pages carry: the company, the report's title, its filter in words.
    PrintHeading heading();
    ReportWindow &window() { return *m_window; }

private:
    std::unique_ptr<ReportWindow> m_window;
};

// "13.12.2026" or "2026-12-13".
std::optional<QDate> parseDate(const QString &text);

} // namespace ReportRun
