#include "StatementSql.h"

#include "RecordSet.h"

namespace StatementSql {

QStringList lines(RecordSet &filter)
{
    const Field dateChoice = filter.field(QStringLiteral("TARIH"));
    const int choice = dateChoice.isNull() ? 0 : static_cast<int>(dateChoice.asInteger());
    // Dates go in as literals in the program's date format (day.month.year), which the
    // database reads day first; the period needs both ends.
    const QString first = filter.field(QStringLiteral("FTARIH")).asString();
    const QString last = filter.field(QStringLiteral("STARIH")).asString();
    const bool period = (choice == 1 || choice == 2) && !first.isEmpty() && !last.isEmpty();

    QStringList sql;
    sql << QStringLiteral("select * ");
    if (period)
        sql << QStringLiteral(" from SP_HARCAMA_TAHSILAT('%1', '%2', %3)").arg(first, last).arg(choice);
    else
        sql << QStringLiteral(" from SP_HARCAMA_TAHSILAT");
    sql << QStringLiteral(" where 1=1");
    if (period && choice == 1)
        sql << QStringLiteral(" and tarih between '%1' and '%2'").arg(first, last);
    if (period && choice == 2)
        sql << QStringLiteral(" and ODEME_TARIHI between '%1' and '%2'").arg(first, last);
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
