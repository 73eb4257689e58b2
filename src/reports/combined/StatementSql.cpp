#include "StatementSql.h"

#include "DatePeriod.h"
#include "Formats.h"
#include "RecordSet.h"

namespace StatementSql {

QStringList lines(RecordSet &filter)
{
    const Field dateChoice = filter.field(QStringLiteral("TARIH"));
    const int choice = dateChoice.isNull() ? 0 : static_cast<int>(dateChoice.asInteger());
    // Dates go in as literals in the program's date format (day.month.year), which the
    // database reads day first. Either end may be empty: the period is open on that side,
    // and the procedure is given null for it, which it takes as every date that way.
    const QDate first = filter.field(QStringLiteral("FTARIH")).asDate();
    const QDate last = filter.field(QStringLiteral("STARIH")).asDate();
    const bool period = (choice == 1 || choice == 2) && (first.isValid() || last.isValid());
    const auto literal = [](const QDate &date) {
        return date.isValid() ? QStringLiteral("'%1'").arg(Formats::dateToText(date)) : QStringLiteral("null");
    };

    QStringList sql;
    sql << QStringLiteral("select * ");
    if (period)
        sql << QStringLiteral(" from SP_HARCAMA_TAHSILAT(%1, %2, %3)").arg(literal(first), literal(last)).arg(choice);
    else
        sql << QStringLiteral(" from SP_HARCAMA_TAHSILAT");
    sql << QStringLiteral(" where 1=1");
    if (period)
        sql << DatePeriod::condition(choice == 1 ? QStringLiteral("tarih") : QStringLiteral("ODEME_TARIHI"), first, last);
    if (!filter.field(QStringLiteral("PARA_BIRIMI")).isNull())
        sql << QStringLiteral(" and PARA_BIRIMI=:p3");
    if (!filter.field(QStringLiteral("ODEME")).isNull())
        sql << QStringLiteral(" and ODENDI=:p4");
    return sql;
}

QString orderField(RecordSet &filter)
{
    const Field dateChoice = filter.field(QStringLiteral("TARIH"));
    const qint64 choice = dateChoice.isNull() ? 0 : dateChoice.asInteger();
    if (choice == 1)
        return QStringLiteral("TARIH");
    if (choice == 2)
        return QStringLiteral("ODEME_TARIHI");
    return {};
}

} // namespace StatementSql
