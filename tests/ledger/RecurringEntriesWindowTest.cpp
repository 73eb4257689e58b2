// "Düzenli İşlemler": entries made, changed and deleted through the form, a rule that can
// never fall due refused with the focus on its field, and the twins sharing the form.

#include "LedgerWindowFixture.h"

#include "LookupComboEditor.h"
#include "RecurringStore.h"
#include "SpinEditor.h"
#include "TextEditor.h"
#include "TFrm_DuzenliIslemler.h"
#include "Transaction.h"

#include <QPushButton>
#include <QTableWidget>

namespace {

// Fixture that adds one expense type and one collection type to the ledger fixture, so the form's
// type lookups have rows to point at.
class RecurringEntriesWindowTest : public LedgerWindowFixture
{
protected:
    void SetUp() override
    {
        LedgerWindowFixture::SetUp();
        // ID 7 is the expense type the first entry puts in TUR, and 8 is the collection type the
        // twin uses.
        outsideExecute("insert into TBL_HARCAMA_TURU (ID, HARCAMA_TURU) values (7, 'Kira')");
        outsideExecute("insert into TBL_TAHSILAT_TURU (ID, TAHSILAT_TURU) values (8, 'Danışmanlık')");
    }

    // Writes one field through an edit and post pair on the form's own dataset, so each value is
    // posted on its own, the way a typed editor would leave it.
    void set(TFrm_DuzenliIslemler &w, const char *field, const QVariant &value)
    {
        w.Tbl_Duzenli.edit();
        w.Tbl_Duzenli.field(QString::fromLatin1(field)).setValue(value);
        w.Tbl_Duzenli.post();
    }
};

} // namespace

TEST_F(RecurringEntriesWindowTest, MakesChangesAndDeletesEntries)
{
    TFrm_DuzenliIslemler w;
    w.show();
    // An empty ledger opens on a new entry: every month from today, in lira.
    EXPECT_EQ(w.Tbl_Duzenli.field("PARA_BIRIMI").asString(), QStringLiteral("TL"));
    EXPECT_EQ(w.Tbl_Duzenli.field("ILK_TARIH").asDate(), QDate::currentDate());
    set(w, "ACIKLAMA", QStringLiteral("Dükkan kirası"));
    set(w, "TUR", 7);
    set(w, "TUTAR", QVariant::fromValue(Money::fromScaled(1500000, 2)));
    set(w, "GUN", 31);
    set(w, "ILK_TARIH", QDate(2026, 1, 1));
    set(w, "ADET", 12);
    w.saveButton->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // TUTAR comes back as 15000.00 from Money::fromScaled(1500000, 2); KAYIT_TURU is H for the
    // kind the form opened on, and AKTIF is 1 on a new entry.
    EXPECT_EQ(outside("select ACIKLAMA || ':' || KAYIT_TURU || ':' || TUR || ':' || TUTAR || ':' || GUN || ':' || ADET "
                      "|| ':' || AKTIF from DUZENLI_ISLEM")
                  .toString(),
              QStringLiteral("Dükkan kirası:H:7:15000.00:31:12:1"));
    ASSERT_EQ(w.list->rowCount(), 1);
    // Column 3 puts the rule into words from GUN 31 and ADET 12.
    EXPECT_EQ(w.list->item(0, 3)->text(), QStringLiteral("Her ayın 31. günü, 12 kez"));

    // The collection twin: its own lists, "Kimden" asked and the subtype not.
    w.newButton->click();
    set(w, "KAYIT_TURU", 2);
    // isVisibleTo checks visibility relative to the form, so it does not depend on the window
    // being mapped yet.
    EXPECT_TRUE(w.fromWhomEditor->isVisibleTo(&w));
    EXPECT_FALSE(w.subtypeEditor->isVisibleTo(&w));
    // After the kind changes, the type lookup reads the ledger module's collection types instead
    // of the expense types.
    EXPECT_EQ(w.typeEditor->list(), &ledger.Tbl_TahsilatTuru);
    set(w, "ACIKLAMA", QStringLiteral("Danışmanlık ücreti"));
    set(w, "TUR", 8);
    set(w, "KIMDEN", QStringLiteral("Işık A.Ş."));
    set(w, "KURAL", 2);
    set(w, "ARALIK", 14);
    w.saveButton->click();
    // coalesce turns a null GUN into "-": a rule saved with KURAL 2 and ARALIK 14 keeps no day of
    // month.
    EXPECT_EQ(outside("select KIMDEN || ':' || KURAL || ':' || ARALIK || ':' || coalesce(GUN, '-') from DUZENLI_ISLEM "
                      "where KAYIT_TURU = 'T'")
                  .toString(),
              QStringLiteral("Işık A.Ş.:2:14:-"));

    // Paused, then deleted (its posted occurrences with it, not the records).
    w.list->selectRow(0);
    set(w, "AKTIF", 0);
    w.saveButton->click();
    EXPECT_EQ(outsideCount("DUZENLI_ISLEM", "AKTIF = 0"), 1);
    w.list->selectRow(0);
    dialogs.answer(Dialogs::Yes);
    w.deleteButton->click();
    // Of the two entries, one is left after the confirmed delete.
    EXPECT_EQ(outsideCount("DUZENLI_ISLEM"), 1);
}

TEST_F(RecurringEntriesWindowTest, ARuleThatCanNeverFallDueIsRefusedWithTheFocusOnItsField)
{
    TFrm_DuzenliIslemler w;
    w.show();
    struct Case
    {
        const char *field;
        QVariant value;
        const char *says;
        const char *focus;
    };
    // Each case breaks one rule: day 0 is outside 1–31, zero repetitions, and an end date one day
    // before the start date, which defaults to today.
    const Case cases[] = {
        {"GUN", 0, "Ayın günü 1 ile 31 arasında olmalıdır.", "GUN"},
        {"ADET", 0, "Tekrar sayısı en az 1 olmalıdır.", "ADET"},
        {"SON_TARIH", QDate::currentDate().addDays(-1), "Bitiş tarihi başlangıç tarihinden önce olamaz.", "SON_TARIH"},
    };
    for (const Case &c : cases) {
        w.newButton->click();
        set(w, "ACIKLAMA", QStringLiteral("Maaş"));
        set(w, c.field, c.value);
        // Cleared just before saving, so only this save's warning is counted.
        dialogs.clear();
        w.saveButton->click();
        ASSERT_EQ(dialogs.shown().size(), 1) << c.field;
        EXPECT_EQ(dialogs.shown().first().text, QString::fromUtf8(c.says));
        // Focus is compared by objectName, so each field's editor must carry the field's name.
        EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(), QString::fromLatin1(c.focus));
    }
    // None of the refused entries reached the table.
    EXPECT_EQ(outsideCount("DUZENLI_ISLEM"), 0);
}
