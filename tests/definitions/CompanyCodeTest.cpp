// Company codes as the company window takes them: trimmed, never blank, never longer than
// the catalogue's column (refused, not cut), never the same as another company's code in
// any letter case (folded the Turkish way); each refusal told in Turkish with the focus
// back on the code, and nothing saved or made meanwhile.

#include "CompanyCodes.h"
#include "CompanyWindowFixture.h"

#include <QLineEdit>

namespace {

const QString Ledger = QStringLiteral("2023_09_05_07");
const QString Other = QStringLiteral("DİKMEN");
const QString OtherLedger = QStringLiteral("2022_10_00_00");

class CompanyCode : public CompanyWindowFixture
{
protected:
    QString before() { return QStringLiteral("DEMO:%1,%2:%3").arg(db.ledgerName(), Other, OtherLedger); }
};

TEST_F(CompanyCode, RefusedCodesAreToldWithTheFocusOnTheCode)
{
    struct Case
    {
        const char *name;
        bool adding;          // "Firma Ekle"; otherwise "Firma Değiştir" of DİKMEN
        QString typed;
        QString message;      // a warning, captioned "Uyarı"
    };
    const QString takenDemo = QStringLiteral("\"DEMO\" kodlu bir firma zaten var. Başka bir firma kodu yazınız.");
    const QString takenOther = QStringLiteral("\"DİKMEN\" kodlu bir firma zaten var. Başka bir firma kodu yazınız.");
    const Case cases[] = {
        {"a blank after the code", true, QStringLiteral("DEMO "), takenDemo},
        {"blanks before the code", true, QStringLiteral("  DEMO"), takenDemo},
        {"lower case", true, QStringLiteral("demo"), takenDemo},
        {"mixed case", true, QStringLiteral("Demo"), takenDemo},
        {"dotted i folded the Turkish way", true, QStringLiteral("dikmen"), takenOther},
        {"another company's code when changing", false, QStringLiteral("demo"), takenDemo},
        {"one character over the column", true, QString(31, u'K'),
         QStringLiteral("Firma Kodu en çok 30 karakter olabilir; yazılan kod 31 karakter.")},
        {"a hundred characters", true, QString(100, u'Ş'),
         QStringLiteral("Firma Kodu en çok 30 karakter olabilir; yazılan kod 100 karakter.")},
    };
    addCompany(Other, OtherLedger);
    const QStringList files = databaseFiles();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            if (!c.adding) {
                ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), Other));
            }
            (c.adding ? w.cxButton1 : w.cxButton2)->click();
            type(c.typed);
            w.cxButton5->click();
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.last().text, c.message);
            EXPECT_EQ(dialogs.last().caption, QStringLiteral("Uyarı"));
            EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Warning);
            EXPECT_TRUE(w.isEditing()) << "the edit page stays for correcting";
            EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("FIRMA_KODU")));
            EXPECT_EQ(companiesCommitted(), before());
            EXPECT_EQ(databaseFiles(), files) << "no ledger for a refused code";
            w.cxButton6->click();
            w.cxButton4->click();
        });
        EXPECT_EQ(companiesCommitted(), before());
    }
}

// Blank, or nothing but blanks: the message the window has always shown for an empty code.
TEST_F(CompanyCode, BlanksAreAnEmptyCode)
{
    runWindow([&](TFrm_Firma_Tanimlari &w) {
        w.cxButton1->click();
        type(QStringLiteral("   "));
        w.cxButton5->click();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Firma Kodu boş bırakılamaz"));
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::None);
        EXPECT_EQ(QApplication::focusWidget(), editorOf(w, QStringLiteral("FIRMA_KODU")));
        EXPECT_EQ(static_cast<QLineEdit *>(editorOf(w, QStringLiteral("FIRMA_KODU")))->text(), QString());
        w.cxButton6->click();
        w.cxButton4->click();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    EXPECT_FALSE(ledgerExists(Ledger));
}

// What is accepted is stored trimmed; a code as long as the column fits; a company keeps
// its own code in another letter case; dotless and dotted I are different letters.
TEST_F(CompanyCode, AcceptedCodesAreStoredTrimmed)
{
    const QString thirty = QString(29, u'Ğ') + u'X';
    addCompany(Other, OtherLedger);
    inWindow([&](TFrm_Firma_Tanimlari &w) {
        addCompanyInWindow(w, QStringLiteral("  YENİ  "), QStringLiteral("Yeni A.Ş."));
        addCompanyInWindow(w, thirty, QStringLiteral("Uzun A.Ş."));
        addCompanyInWindow(w, QStringLiteral("DIKMEN"), QStringLiteral("Dıkmen A.Ş."));
        ASSERT_TRUE(w.companies().locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));
        w.cxButton2->click();
        type(QStringLiteral("Demo "));
        w.cxButton5->click();
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    });
    EXPECT_EQ(companiesCommitted(), QStringLiteral("Demo:%1,%4:%5,YENİ:%2,%3:%2_2,DIKMEN:%2_3")
                                        .arg(db.ledgerName(), Ledger, thirty, Other, OtherLedger));
}

// The rule itself, which every place that names a company shares.
TEST(CompanyCodeRule, RefusalsAndComparison)
{
    struct Case
    {
        QString code;
        QStringList others;
        QString refusal;
    };
    const QString taken = QStringLiteral("\"%1\" kodlu bir firma zaten var. Başka bir firma kodu yazınız.");
    // Thirty characters outside the basic plane are sixty UTF-16 units: still thirty.
    QString wide;
    for (int i = 0; i < 30; ++i)
        wide += QString::fromUcs4(U"\U0001F4BC", 1);
    const Case cases[] = {
        {QStringLiteral("DEMO"), {}, {}},
        {QStringLiteral("DEMO"), {QStringLiteral("DEMO 2"), QStringLiteral("DEMÖ")}, {}},
        {QStringLiteral("DEMO"), {QStringLiteral("demo ")}, taken.arg(QStringLiteral("demo"))},
        {QStringLiteral("İZMİR"), {QStringLiteral("izmir")}, taken.arg(QStringLiteral("izmir"))},
        {QStringLiteral("IŞIK"), {QStringLiteral("ışık")}, taken.arg(QStringLiteral("ışık"))},
        {QStringLiteral("IŞIK"), {QStringLiteral("işik")}, {}},
        {QString(), {}, QStringLiteral("Firma Kodu boş bırakılamaz")},
        {QStringLiteral(" \t "), {}, QStringLiteral("Firma Kodu boş bırakılamaz")},
        {QStringLiteral("A\tB"), {}, QStringLiteral("Firma Kodu satır sonu, sekme ya da başka bir denetim karakteri içeremez.")},
        {QStringLiteral("A\nB"), {}, QStringLiteral("Firma Kodu satır sonu, sekme ya da başka bir denetim karakteri içeremez.")},
        {QString(30, u'A'), {}, {}},
        {QString(31, u'A'), {}, QStringLiteral("Firma Kodu en çok 30 karakter olabilir; yazılan kod 31 karakter.")},
        {wide, {}, {}},
        {wide + u'A', {}, QStringLiteral("Firma Kodu en çok 30 karakter olabilir; yazılan kod 31 karakter.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(CompanyCodes::refusal(c.code, c.others), c.refusal);
    }
    EXPECT_EQ(CompanyCodes::refusal(QStringLiteral("ABCDEF"), {}, 5),
              QStringLiteral("Firma Kodu en çok 5 karakter olabilir; yazılan kod 6 karakter."));
    EXPECT_EQ(CompanyCodes::comparisonKey(QStringLiteral(" DİKMEN ")), CompanyCodes::comparisonKey(QStringLiteral("dikmen")));
    EXPECT_NE(CompanyCodes::comparisonKey(QStringLiteral("DIKMEN")), CompanyCodes::comparisonKey(QStringLiteral("dikmen")));
}

} // namespace
