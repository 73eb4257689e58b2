#pragma once

#include "DataGrid.h"
#include "DataSet.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "LedgerWindowFixture.h"
#include "TFrm_Firma_Tanimlari.h"
#include "VerticalGrid.h"
#include "BoundEditor.h"
#include "PageControl.h"
#include "WindowOpener.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The company window as after a login to the company "DEMO" (whose ledger the ledger
// module has open): Db_Ayar.ini names the test's database folder, and the clock stands at
// 15 March 2023, 09:05:07.
class CompanyWindowFixture : public LedgerWindowFixture
{
protected:
    using Step = std::function<void(TFrm_Firma_Tanimlari &window)>;

    static QDateTime fixedMoment() { return QDateTime(QDate(2023, 3, 15), QTime(9, 5, 7)); }

    void SetUp() override
    {
        LedgerWindowFixture::SetUp();
        ASSERT_TRUE(settingsDir.isValid());
        setSettingsFolder(settingsDir.path());
        writeDatabaseFolder(databaseSettingsPath(), db.folder());
        TFrm_Firma_Tanimlari::setClock([] { return fixedMoment(); });
        ASSERT_EQ(companiesCommitted(), QStringLiteral("DEMO:") + db.ledgerName());
    }

    void TearDown() override
    {
        TFrm_Firma_Tanimlari::setClock({});
        setSettingsFolder({});
        LedgerWindowFixture::TearDown();
    }

    // Opens the window from its opener and runs the step inside its modal loop. The step
    // is expected to close the window; one it leaves open is a failure and is closed here.
    void runWindow(const Step &step)
    {
        ModalScript script;
        script.then([&](QDialog &window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            step(static_cast<TFrm_Firma_Tanimlari &>(window));
            if (window.isVisible()) {
                ADD_FAILURE() << "the window is still open after the step";
                window.done(QDialog::Rejected);
            }
        });
        WindowOpener::openModal(Frm_Firma_Tanimlari);
        EXPECT_EQ(script.unexpectedWindows(), 0);
        EXPECT_EQ(script.pendingSteps(), 0);
        EXPECT_EQ(Frm_Firma_Tanimlari, nullptr) << "the closed window clears its global";
        EXPECT_FALSE(catalogue.Tbl_Firma_Tanim.isActive()) << "closing the window closes the list";
    }

    // Runs the step in the window and closes it with "Kapat" (which must not ask).
    void inWindow(const Step &step)
    {
        runWindow([&](TFrm_Firma_Tanimlari &w) {
            step(w);
            const qsizetype boxes = dialogs.shown().size();
            w.cxButton4->click();
            EXPECT_EQ(dialogs.shown().size(), boxes) << "nothing was left open to ask about";
        });
    }

    // The committed companies in key order, as "code:ledger".
    QString companiesCommitted()
    {
        return scalar(db.catalogueFile(),
                      QStringLiteral("select list(coalesce(FIRMA_KODU, '') || ':' || coalesce(DATA_YOL, ''), ',') "
                                     "from (select FIRMA_KODU, DATA_YOL from FIRMA_TANIM order by ID)"))
            .toString();
    }
    void catalogueExecute(const QString &sql) { execute(db.catalogueFile(), sql); }

    // A company added from outside, with a ledger made as the window makes one (or none).
    void addCompany(const QString &code, const QString &ledger, bool withFile = true)
    {
        catalogueExecute(QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) "
                                        "values (gen_id(GEN_FIRMA_TANIM_ID, 1), '%1', '%1 A.Ş.', '%2')")
                             .arg(code, ledger));
        if (withFile) {
            ASSERT_TRUE(QFile::copy(DatabaseFiles::templateFile(db.folder()), ledgerPath(ledger)));
        }
    }

    QString ledgerPath(const QString &name) const { return QDir(db.folder()).filePath(name + QStringLiteral(".FDB")); }
    bool ledgerExists(const QString &name) const { return QFile::exists(ledgerPath(name)); }
    // The database files in the folder (the catalogue and the ledgers, and any temporary
    // file a copy left), sorted.
    QStringList databaseFiles() const
    {
        return QDir(db.folder()).entryList({QStringLiteral("*.FDB"), QStringLiteral("*.Fdb"), QStringLiteral("*.tmp*"),
                                            QStringLiteral("qt_temp*")},
                                           QDir::Files, QDir::Name);
    }

    static QWidget *editorOf(TFrm_Firma_Tanimlari &w, const QString &field)
    {
        const int row = w.cxVerticalGrid1->rowOf(field);
        return row >= 0 ? w.cxVerticalGrid1->editor(row)->widget() : nullptr;
    }

    // Types into the editor that has the focus, as the user does (Turkish letters too).
    static void type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr) << "nothing has the focus";
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // The list's rows from the top, as "code:ledger", once the grid has heard of them.
    static QString shown(const TFrm_Firma_Tanimlari &w)
    {
        QCoreApplication::processEvents();
        QStringList rows;
        for (int row = 0; row < w.cxGrid1->rowCount(); ++row)
            rows << w.cxGrid1->displayText(row, 1) + u':' + w.cxGrid1->displayText(row, 3);
        return rows.join(u',');
    }

    // "Firma Ekle", the code and the title typed (Enter between them), and "Tamam".
    static void addCompanyInWindow(TFrm_Firma_Tanimlari &w, const QString &code, const QString &title)
    {
        w.cxButton1->click();
        type(code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        type(title);
        w.cxButton5->click();
    }

    // The ledger is a working empty ledger: its tables answer.
    static int expenseCount(const QString &ledgerFile)
    {
        return scalar(ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA")).toInt();
    }

    QTemporaryDir settingsDir;
};
