#include "CardPreparation.h"

#include "DataError.h"
#include "DataSet.h"
#include "TFrm_DataModule.h"

#include <QDate>

#include <vector>

const LedgerTables &ledgerTables(LedgerKind kind)
{
    static const LedgerTables expense{QStringLiteral("TBL_HARCAMA"), &TFrm_DataModule::Tbl_HarcamaKarti,
                                      &TFrm_DataModule::Tbl_Harcama_Listesi};
    static const LedgerTables collection{QStringLiteral("TBL_TAHSILAT"), &TFrm_DataModule::Tbl_TahsilatKarti,
                                         &TFrm_DataModule::Tbl_Tahsilat_Listesi};
    return kind == LedgerKind::Expense ? expense : collection;
}

DataSet &cardDataSet(LedgerKind kind)
{
    return Frm_DataModule->*ledgerTables(kind).card;
}

DataSet &listDataSet(LedgerKind kind)
{
    return Frm_DataModule->*ledgerTables(kind).list;
}

namespace {

// The card dataset on the one record with the key (the statement stays for the card's
// own "Yeni").
DataSet &openOnRecord(LedgerKind kind, const QVariant &id)
{
    DataSet &card = cardDataSet(kind);
    card.close();
    card.setSelectSql({QStringLiteral("Select * from %1 where  ID = :P1").arg(ledgerTables(kind).table)});
    card.prepare();
    card.setParamByIndex(0, id.toInt());
    card.open();
    return card;
}

} // namespace

void CardPreparation::newRecord(LedgerKind kind)
{
    DataSet &card = cardDataSet(kind);
    card.close();
    card.setSelectSql({QStringLiteral("Select * from %1 ").arg(ledgerTables(kind).table)});
    card.prepare();
    card.open();
    card.insert();
    const QDate today = QDate::currentDate();
    card.field(QStringLiteral("TARIH")).setValue(today);
    card.field(QStringLiteral("ODEME_TARIHI")).setValue(today);
    card.field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    card.post();
}

// The record is read by its key rather than found among all the table's rows: on a
// ledger of hundreds of thousands of records, reading them all to find one takes seconds.
void CardPreparation::copyRecord(LedgerKind kind, const QVariant &id)
{
    DataSet &card = openOnRecord(kind, id);
    if (!card.hasCurrentRecord())
        throw DataError(QStringLiteral("Kopyalanacak kayıt bulunamadı; başka bir kullanıcı silmiş olabilir."),
                        QStringLiteral("%1 içinde %2 numaralı kayıt yok.").arg(card.name(), id.toString()));
    cloneCurrent(card);
}

void CardPreparation::cloneCurrent(DataSet &card)
{
    std::vector<QVariant> values;
    for (int column = 0; column < card.fieldCount(); ++column)
        values.push_back(card.value(column));
    card.insert();
    // Everything but the key, the first column: the paid flag, the dates and the amount go
    // over as they are.
    for (int column = 1; column < card.fieldCount(); ++column)
        card.setValue(column, values[static_cast<size_t>(column)]);
    // A copy is a record of its own, not one more instalment of the original's plan: in the
    // group it would be deleted with the plan, though the user made it to keep.
    card.field(QStringLiteral("TAKSIT_ID")).clear();
    card.post();
    card.edit();
}

void CardPreparation::editRecord(LedgerKind kind, const QVariant &id)
{
    openOnRecord(kind, id);
}
