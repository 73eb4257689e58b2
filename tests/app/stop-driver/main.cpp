// stop-driver <settings folder> [busy | background]
//
// The program left in the middle of an edit, for the test of what a stop asked for by the
// system does. It starts the way the program starts (Startup::run, with the settings
// folder given), logs in as the test user, opens "Harcamalar", changes record 1000 (made by the test) in its card,
// presses the card's "Yeni" (the edit is posted, a new record is posted at once, neither
// committed) and types into the new record. It then prints "hazır" and waits in the card's
// modal loop for a signal; with "busy" the main thread stays busy instead and never
// returns to an event loop; with "background" work in the background (as a backup's)
// runs statements on an attachment of its own without a pause meanwhile.

#include "BackgroundWork.h"
#include "Connection.h"
#include "DataSet.h"
#include "DatabaseSettings.h"
#include "FakeKeychain.h"
#include "FakePlatform.h"
#include "Query.h"
#include "RecordCard.h"
#include "RecordList.h"
#include "ScriptedDialogs.h"
#include "Session.h"
#include "Startup.h"
#include "TFRMANAFORM.h"
#include "TFrm_DataModule.h"
#include "TFrm_Giris.h"
#include "Transaction.h"
#include "WindowOpener.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>
#include <cstdio>

namespace {

void activate(QDialog &window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
}

// Types into an editor as the user does; Tab leaves it, which hands the text to the record.
void type(RecordCard &card, const QString &column, const QString &text, bool leave = true)
{
    QWidget *editor = card.editorOf(column);
    editor->setFocus(Qt::TabFocusReason);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
    if (leave)
        QTest::keyClick(editor, Qt::Key_Tab);
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "stop-driver: %s\n", what);
    std::fflush(stderr);
    std::_Exit(3);
}

// Statements one after the other on an attachment of the background's own to the ledger,
// until the process ends; returns once the first has run.
void startBackgroundStatements()
{
    static std::atomic<bool> running{false};
    // Never freed: the process ends by the signal with the work still going.
    new BackgroundWork([] {
        Connection ledger(QStringLiteral("ArkaPlan"));
        ledger.useSettings(Session::databaseSettings());
        ledger.setDatabaseName(Frm_DataModule->Database.databaseName());
        ledger.connect();
        for (;;) {
            Transaction transaction(ledger, QStringLiteral("ArkaPlan"));
            Query query(QStringLiteral("ArkaPlan"), transaction);
            query.setSql({QStringLiteral("select count(*) from RDB$FIELDS a cross join RDB$RELATIONS b")});
            query.execQuery();
            query.close();
            transaction.commit();
            running = true;
        }
    });
    if (!QTest::qWaitFor([] { return running.load(); }, 30000))
        fail("arka plandaki iş başlamadı");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        fail("kullanım: stop-driver <ayar klasörü> [busy | background]");
    const bool busy = argc > 2 && qstrcmp(argv[2], "busy") == 0;
    const bool background = argc > 2 && qstrcmp(argv[2], "background") == 0;
    setSettingsFolder(QString::fromLocal8Bit(argv[1]));
    // Nothing of the user's own desktop or keychain is touched; a message box would be a
    // failure of the run and is answered so that the run does not hang on it.
    FakePlatform platform;
    FakeKeychain keychain(false);
    ScriptedDialogs dialogs;

    ModalScript script;
    script
        .then([](QDialog &window) {
            auto &login = static_cast<TFrm_Giris &>(window);
            if (!QTest::qWaitFor([&] { return login.formShown(); }, 30000))
                fail("giriş penceresi dolmadı");
            login.cxComboBox1->setEditText(QStringLiteral("DEMO"));
            login.cxTextEdit1->setText(QStringLiteral("test"));
            login.cxTextEdit2->setText(QStringLiteral("secret"));
            login.cxButton1->click();
            if (!FRMANAFORM)
                fail("giriş yapılamadı");
            // "Harcamalar" once the main window's loop runs.
            QTimer::singleShot(0, FRMANAFORM, [] { FRMANAFORM->cxButton1->click(); });
        })
        .then([](QDialog &window) {
            activate(window);
            auto &list = static_cast<RecordList &>(window);
            if (!list.list().locate(QStringLiteral("ID"), 1000))
                fail("listede 1000 numaralı kayıt yok");
            list.cxButton2->click();   // "Düzenle"
        })
        .then([busy, background, &dialogs](QDialog &window) {
            activate(window);
            auto &card = static_cast<RecordCard &>(window);
            type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("yarım kaldı"));
            type(card, QStringLiteral("HARCAMA"), QStringLiteral("250"));
            card.bt_yeni->click();
            type(card, QStringLiteral("ACIKLAMA"), QStringLiteral("yazılıyor"), false);
            if (!dialogs.shown().isEmpty())
                fail(qPrintable(QStringLiteral("beklenmeyen ileti: ") + dialogs.shown().last().text));
            if (background)
                startBackgroundStatements();
            std::puts("hazır");
            std::fflush(stdout);
            if (busy)
                for (;;)
                    QThread::sleep(1);
        });
    return Startup::run(argc, argv);
}
