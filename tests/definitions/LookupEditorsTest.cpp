// The six lookup-list editors: each edits its own list under its own captions and refuses
// to delete an entry that a ledger record uses in the list's column, and only then.

#include "DataGrid.h"
#include "DataSet.h"
#include "LookupEditorFixture.h"
#include "LookupEditors.h"

#include <QPushButton>

namespace {

struct EditorCase
{
    const char *label;
    void (*open)();
    LookupEditor *(*global)();
    DataSet TFrm_DataModule::*list;
    QString caption;
    QString columnCaption;
    QString table;
    QString column;         // the name column, and the ledger column that refers to the list
    QString usedIn;         // the ledger table of the record that uses the entry
};

void PrintTo(const EditorCase &c, std::ostream *os)
{
    *os << c.label;
}

// Every ledger column that refers to a lookup list.
const QList<std::pair<QString, QStringList>> LedgerReferences = {
    {QStringLiteral("TBL_HARCAMA"),
     {QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("HARCAMA_TURU"), QStringLiteral("HARCAMA_ALT_TURU"),
      QStringLiteral("ODEME_ARACI")}},
    {QStringLiteral("TBL_TAHSILAT"),
     {QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("TAHSILAT_TURU"), QStringLiteral("ODEME_ARACI")}},
};

class LookupEditorsTest : public LookupEditorFixture, public ::testing::WithParamInterface<EditorCase>
{
protected:
    // Points each lookup reference of the ledger's records at the entry chosen for its
    // table and column.
    void pointLedgerAt(const std::function<int(const QString &table, const QString &column)> &entry)
    {
        for (const auto &[table, columns] : LedgerReferences) {
            QStringList assignments;
            for (const QString &column : columns)
                assignments << QStringLiteral("%1 = %2").arg(column).arg(entry(table, column));
            outsideExecute(QStringLiteral("update %1 set %2").arg(table, assignments.join(QStringLiteral(", "))));
        }
    }
};

TEST_P(LookupEditorsTest, EntryUsedInTheListsColumnIsKeptOtherwiseDeleted)
{
    const EditorCase &c = GetParam();
    addEntries(c.table, c.column, {QStringLiteral("Kullanılan")});
    outsideExecute(QStringLiteral("insert into TBL_HARCAMA (ID) values (1)"));
    outsideExecute(QStringLiteral("insert into TBL_TAHSILAT (ID) values (1)"));
    // Only the one record of the case uses the entry.
    pointLedgerAt([&](const QString &table, const QString &column) { return table == c.usedIn && column == c.column ? 1 : 2; });

    runEditor(c.open, [&](LookupEditor &e) {
        EXPECT_EQ(&e, c.global());
        EXPECT_EQ(&e.list(), &(ledger.*c.list));
        EXPECT_EQ(e.windowTitle(), c.caption);
        EXPECT_EQ(e.cxGrid1->columns().at(0).caption, c.columnCaption);
        EXPECT_EQ(shown(e), QStringLiteral("1:Kullanılan"));

        e.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("İşlem gören kayıt silinemez !"));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("Bilgi"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Information);
        EXPECT_EQ(outsideCount(c.table), 1);
        EXPECT_EQ(e.cxGrid1->rowCount(), 1);

        // Now every other reference of the ledger uses entry 1, and none of this list's.
        pointLedgerAt([&](const QString &, const QString &column) { return column == c.column ? 2 : 1; });
        dialogs.answer(Dialogs::Yes);
        e.cxButton4->click();
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"));
        EXPECT_EQ(outsideCount(c.table), 0);
        e.cxButton1->click();
    });
    EXPECT_EQ(c.global(), nullptr);
    EXPECT_TRUE((ledger.*c.list).isActive());
    EXPECT_EQ(outsideCount(c.table), 0);
}

template <class Editor, Editor *&Global>
EditorCase describe(const char *label, DataSet TFrm_DataModule::*list, const char *caption,
                          const char *columnCaption, const char *table, const char *column, const char *usedIn)
{
    return {label,
            [] { WindowOpener::openModal(Global); },
            []() -> LookupEditor * { return Global; },
            list,
            QString::fromUtf8(caption),
            QString::fromUtf8(columnCaption),
            QString::fromUtf8(table),
            QString::fromUtf8(column),
            QString::fromUtf8(usedIn)};
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, LookupEditorsTest,
    ::testing::Values(
        describe<TFrm_HarcamaBirimi, Frm_HarcamaBirimi>("HarcamaBirimi", &TFrm_DataModule::Tbl_HarcamaBirimi,
            "Harcama Birimi Tanımları", "Harcama Birimi", "TBL_HARCAMA_BIRIMI", "HARCAMA_BIRIMI", "TBL_HARCAMA"),
        describe<TFrm_HarcamaTuru, Frm_HarcamaTuru>("HarcamaTuru", &TFrm_DataModule::Tbl_HarcamaTuru,
            "Harcama Türü Tanımları", "Harcama Türü", "TBL_HARCAMA_TURU", "HARCAMA_TURU", "TBL_HARCAMA"),
        describe<TFrm_HarcamaAltTuru, Frm_HarcamaAltTuru>("HarcamaAltTuru", &TFrm_DataModule::Tbl_HarcamaAltTuru,
            "Harcama Alt Türü Tanımları", "Harcama Alt Türü", "TBL_HARCAMA_ALT_TURU", "HARCAMA_ALT_TURU", "TBL_HARCAMA"),
        describe<TFrm_OdemeAraci, Frm_OdemeAraci>("OdemeAraciInAnExpense", &TFrm_DataModule::Tbl_OdemeAraci,
            "Ödeme Aracı Tanımları", "Ödeme Aracı", "TBL_ODEME_ARACI", "ODEME_ARACI", "TBL_HARCAMA"),
        // The payment instruments are the one list both kinds of record share.
        describe<TFrm_OdemeAraci, Frm_OdemeAraci>("OdemeAraciInACollection", &TFrm_DataModule::Tbl_OdemeAraci,
            "Ödeme Aracı Tanımları", "Ödeme Aracı", "TBL_ODEME_ARACI", "ODEME_ARACI", "TBL_TAHSILAT"),
        describe<TFrm_TahsilatTuru, Frm_TahsilatTuru>("TahsilatTuru", &TFrm_DataModule::Tbl_TahsilatTuru,
            "Tahsilat Türü Tanımları", "Tahsilat Türü", "TBL_TAHSILAT_TURU", "TAHSILAT_TURU", "TBL_TAHSILAT"),
        describe<TFrm_TahsilatBirimi, Frm_TahsilatBirimi>("TahsilatBirimi", &TFrm_DataModule::Tbl_TahsilatBirimi,
            "Tahsilat Birimi Tanımları", "Tahsilat Birimi", "TBL_TAHSILAT_BIRIMI", "TAHSILAT_BIRIMI", "TBL_TAHSILAT")),
    [](const ::testing::TestParamInfo<EditorCase> &info) { return std::string(info.param.label); });

} // namespace
