#include "CardCopyBench.h"

#include "BenchLedger.h"
#include "CardPreparation.h"
#include "TFrm_DataModule.h"

#include <QElapsedTimer>

namespace {

double elapsedMs(const QElapsedTimer &timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The copy as it would be made over the whole table: open every row, find the record,
// clone it.
void copyOverWholeTable(DataSet &card, int id)
{
    card.close();
    card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA")});
    card.open();
    if (card.locate(QStringLiteral("ID"), id))
        CardPreparation::cloneCurrent(card);
}

} // namespace

CardCopyFigures benchCardCopy(int rows, const QString &scratchFolder)
{
    const QString ledgerName = makeBenchLedger(rows, scratchFolder);
    TFrm_DataModule module;
    connectBenchLedger(module, scratchFolder, ledgerName);
    Query &max = module.Tbl_Tmp;
    max.setSql({QStringLiteral("select max(ID) from TBL_HARCAMA")});
    max.execQuery();
    const int newest = max.value(0).toInt();
    max.close();

    CardCopyFigures f;
    f.rows = rows;
    DataSet &card = module.Tbl_HarcamaKarti;
    // Warm the engine's page cache with the same work before either is timed.
    copyOverWholeTable(card, newest);
    card.cancel();
    module.Transaction.rollbackRetaining();

    QElapsedTimer timer;
    timer.start();
    CardPreparation::copyRecord(LedgerKind::Expense, newest);
    f.programMs = elapsedMs(timer);
    card.cancel();
    module.Transaction.rollbackRetaining();

    timer.restart();
    copyOverWholeTable(card, newest);
    f.wholeTableMs = elapsedMs(timer);
    card.cancel();
    card.close();
    module.Transaction.rollbackRetaining();
    return f;
}
