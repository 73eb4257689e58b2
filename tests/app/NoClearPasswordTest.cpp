// No password in the clear anywhere the program writes: a remembered login and a change of
// users, with the system's keychain (a Secret Service of the test's own, or where none can
// run here the test form), and then the settings file, the catalogue file and everything
// the program wrote to its standard output and error are searched for the typed passwords.

#include "ShellFixture.h"

#include "CheckEditor.h"
#include "DataSet.h"
#include "PasswordCodec.h"
#include "PasswordHash.h"
#include "RememberedLogin.h"
#include "SecretService.h"
#include "SystemKeychain.h"
#include "TFrm_Giris.h"
#include "TFrm_Kullanici.h"
#include "VerticalGrid.h"
#include "WindowOpener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

// The standard streams are caught through their file descriptors, the POSIX way.
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>

namespace {

// Standard output and error of the process go to a file while it lives; as the program
// writes them (C and C++ streams, Qt's messages, the libraries' own).
class OutputCapture
{
public:
    explicit OutputCapture(const QString &path)
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = ::dup(STDOUT_FILENO);
        m_err = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~OutputCapture()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_out, STDOUT_FILENO);
        ::dup2(m_err, STDERR_FILENO);
        ::close(m_out);
        ::close(m_err);
    }

private:
    int m_out;
    int m_err;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The password as text in the encodings a file or a stream could hold it in.
QList<QByteArray> formsOf(const QString &password)
{
    QByteArray utf16(reinterpret_cast<const char *>(password.utf16()), password.size() * 2);
    return {password.toUtf8(), password.toLatin1(), utf16};
}

void userWindowStep(QDialog &window, const QString &changed, const QString &added)
{
    auto &w = static_cast<TFrm_Kullanici &>(window);
    const auto typeInto = [&](const QString &field, const QString &text) {
        QWidget *editor = w.cxVerticalGrid1->editor(w.rowOf(field))->widget();
        editor->setFocus();
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    // The current user's password changed ...
    ASSERT_TRUE(w.users().locate("KULLANICI_ADI", "GİZLİ"));
    w.cxButton2->click();
    typeInto("SIFRE", changed);
    w.cxButton5->click();
    // ... and a user added.
    w.cxButton1->click();
    typeInto("KULLANICI_ADI", "EKLENEN");
    typeInto("SIFRE", added);
    w.cxButton5->click();
    w.cxButton4->click();
}

class NoClearPasswordTest : public ShellFixture
{
};

TEST_F(NoClearPasswordTest, NotInTheSettingsTheCatalogueOrTheOutput)
{
    QString whyNot;
    SecretService *service = SecretService::instance(&whyNot);
    std::unique_ptr<SystemKeychain> system;
    std::unique_ptr<ScopedKeychain> installed;
    if (service) {
        system = std::make_unique<SystemKeychain>();
        installed = std::make_unique<ScopedKeychain>(*system);
    } else {
        keychain.setAvailable(true);
        std::fprintf(stderr, "no Secret Service here (%s): the test form of the keychain stands in\n", qPrintable(whyNot));
    }

    const QString typed = QStringLiteral("İlk-Parola-93ğ");
    const QString changed = QStringLiteral("Yeni-Parola-57ş");
    const QString added = QStringLiteral("Üçüncü-Parola-11ç");
    execute(db.catalogueFile(), QStringLiteral("insert into KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI) "
                                               "values (gen_id(GEN_FIRMA_TANIM_ID, 1), 'GİZLİ', '%1', TRUE)")
                                    .arg(PasswordHash::hash(typed)));

    const QString output = settings.filePath("output.txt");
    {
        const OutputCapture capture(output);
        std::fputs("captured\n", stderr);   // the capture's own proof that it catches
        auto login = std::make_unique<TFrm_Giris>();
        login->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        login->cxComboBox1->setEditText("DEMO");
        login->cxTextEdit1->setText("GİZLİ");
        login->cxTextEdit2->setText(typed);
        login->cb1->setChecked(true);
        login->cxButton1->click();
        ASSERT_NE(FRMANAFORM, nullptr);

        ModalScript script;
        script.then([&](QDialog &window) { userWindowStep(window, changed, added); });
        FRMANAFORM->dxBarButton1->trigger();
        EXPECT_EQ(script.pendingSteps(), 0);

        // The next start shows the remembered password, read back from the keychain.
        delete FRMANAFORM;
        login = std::make_unique<TFrm_Giris>();
        login->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return login->formShown(); }));
        EXPECT_EQ(login->cxTextEdit2->text(), typed);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.last().text.toStdString();
    EXPECT_EQ(PasswordHash::verify(changed, scalar(db.catalogueFile(), "select SIFRE from KULLANICI where KULLANICI_ADI = 'GİZLİ'").toString()),
              PasswordHash::Match::Yes);
    EXPECT_EQ(PasswordHash::verify(added, scalar(db.catalogueFile(), "select SIFRE from KULLANICI where KULLANICI_ADI = 'EKLENEN'").toString()),
              PasswordHash::Match::Yes);
    if (service) {
        EXPECT_EQ(service->lookup(QStringLiteral("Nurv Harcama"), rememberedPasswordKey(catalogue(), "DEMO", "GİZLİ")), typed) << "kept in the keychain";
    }

    // Everything on disk as the engine leaves it once the connections are closed.
    Frm_DataModule->Database.disconnect();
    Frm_DataModule_Firma->IBDatabase.disconnect();
    const QByteArray acilis = acilisBytes();
    EXPECT_TRUE(acilis.contains("SIFRE=\r\n")) << acilis.constData();
    const struct
    {
        const char *name;
        QByteArray bytes;
    } places[] = {
        {"Acilis.ini", acilis},
        {"FIRMA.FDB", readFile(db.catalogueFile())},
        {"standard output and error", readFile(output)},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.name);
        EXPECT_FALSE(place.bytes.isEmpty()) << "nothing read";
        for (const QString &password : {typed, changed, added}) {
            for (const QByteArray &form : formsOf(password))
                EXPECT_FALSE(place.bytes.contains(form)) << password.toStdString();
            EXPECT_FALSE(place.bytes.contains(encodePassword(password).toUtf8())) << password.toStdString();
        }
    }
}

} // namespace
#endif
