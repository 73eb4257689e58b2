/*
 * Writes an instalment plan as one batch of ledger records. `copiedFields` names the entry fields
 * that every record repeats. `save` adds the group, due-date and amount columns to those fields,
 * fills the last two for each row, and commits the batch in the card dataset's transaction.
 */
#include "InstalmentPlan.h"

#include "BatchInsert.h"
#include "DataError.h"
#include "DataSet.h"

namespace {

QString amountColumn(LedgerKind kind)
{
    return kind == LedgerKind::Expense ? QStringLiteral("HARCAMA") : QStringLiteral("TAHSILAT");
}

} // namespace

QStringList InstalmentPlan::copiedFields(LedgerKind kind)
{
    if (kind == LedgerKind::Expense)
        return {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("HARCAMA_BIRIMI"),
                QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("ODEME_ARACI"),
                QStringLiteral("PARA_BIRIMI")};
    return {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("TAHSILAT_BIRIMI"),
            QStringLiteral("TAHSILAT_TURU"), QStringLiteral("ODEME_ARACI"), QStringLiteral("PARA_BIRIMI"),
            QStringLiteral("KIMDEN")};
}

qint64 InstalmentPlan::save(LedgerKind kind, const std::vector<QVariant> &copiedValues,
                            const QList<InstalmentSchedule::Instalment> &rows)
{
    const QStringList copied = copiedFields(kind);
    // A count mismatch throws before any batch exists, so nothing is written.
    if (copiedValues.size() != static_cast<size_t>(copied.size()))
        throw DataError(QStringLiteral("Taksit kayıtlarına yazılacak değerler eksik."),
                        QStringLiteral("%1 values for %2 copied fields").arg(copiedValues.size()).arg(copied.size()));
    QStringList columns = copied;
    columns << QStringLiteral("TAKSIT_ID") << QStringLiteral("ODEME_TARIHI") << amountColumn(kind);
    const QString table = ledgerTables(kind).table;
    BatchInsert plan(table, QStringLiteral("ID"), QStringLiteral("GEN_%1_ID").arg(table), columns);
    plan.setGroupColumn(QStringLiteral("TAKSIT_ID"));

    // The copy is made once, and only the last two slots change per row, so the copied values and
    // the empty group slot repeat in each record.
    std::vector<QVariant> values = copiedValues;
    values.resize(static_cast<size_t>(columns.size()));
    // With seven copied values, `columns` has ten entries: index 7 (TAKSIT_ID) stays null here, 8
    // takes the due date and 9 the amount.
    const size_t due = copiedValues.size() + 1;
    for (const InstalmentSchedule::Instalment &row : rows) {
        values[due] = row.due;
        values[due + 1] = QVariant::fromValue(row.amount);
        plan.addRow(values);
    }
    return plan.commit(cardDataSet(kind).transaction());
}
