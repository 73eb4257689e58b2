// The system's keychain for real: QtKeychain against a Secret Service (the GNOME keyring)
// of the tests' own, read back with secret-tool as another program would; and the fall
// back to the settings file when the service does not answer or there is none.

#include "IniFile.h"
#include "PasswordCodec.h"
#include "RememberedLogin.h"
#include "SecretService.h"
#include "SettingsTestSupport.h"
#include "SystemKeychain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace std::chrono_literals;

namespace {

const QString Service = QStringLiteral("Nurv Harcama Test");
const QString Catalogue = QStringLiteral("/veri/FIRMA.FDB");

class SystemKeychainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString whyNot;
        m_service = SecretService::instance(&whyNot);
        if (!m_service)
            GTEST_SKIP() << "no Secret Service for the test: " << whyNot.toStdString();
    }

    // An entry of this test alone, as tests of one program share the keyring.
    static QString key(const QString &name)
    {
        return QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name()) + u'/' + name;
    }

    SecretService *m_service = nullptr;
    QTemporaryDir m_dir;
};

TEST_F(SystemKeychainTest, KeepsReplacesAndRemovesEntriesAsOtherProgramsSeeThem)
{
    SystemKeychain keychain(Service);
    const QString entry = key("ALİ");
    EXPECT_EQ(keychain.read(entry).outcome, Keychain::Outcome::NotFound);
    EXPECT_EQ(keychain.remove(entry), Keychain::Outcome::Done) << "nothing is kept under it";

    ASSERT_EQ(keychain.write(entry, "ğüşıöç ĞÜŞİÖÇ 1"), Keychain::Outcome::Done);
    EXPECT_EQ(m_service->lookup(Service, entry), QStringLiteral("ğüşıöç ĞÜŞİÖÇ 1"));
    ASSERT_EQ(keychain.write(entry, "ikinci"), Keychain::Outcome::Done);
    const Keychain::Reading reading = keychain.read(entry);
    EXPECT_EQ(reading.outcome, Keychain::Outcome::Done);
    EXPECT_EQ(reading.secret, "ikinci");
    EXPECT_EQ(m_service->lookup(Service, entry), QStringLiteral("ikinci"));

    EXPECT_EQ(keychain.remove(entry), Keychain::Outcome::Done);
    EXPECT_EQ(m_service->lookup(Service, entry), std::nullopt);
    EXPECT_EQ(keychain.read(entry).outcome, Keychain::Outcome::NotFound);
    EXPECT_TRUE(keychain.responsive());
}

TEST_F(SystemKeychainTest, RememberedLoginKeepsThePasswordInTheKeychainOnly)
{
    SystemKeychain keychain(Service);
    const QString path = m_dir.filePath("Acilis.ini");
    const QString company = key("DEMO");
    const QString password = QStringLiteral("Gizli Şifre 42");
    const QString entry = rememberedPasswordKey(Catalogue, company, "ALİ");

    writeRememberedLogin(path, Catalogue, true, company, "ALİ", password, keychain);
    EXPECT_EQ(IniFile(path).value("ACILIS", "SIFRE"), "");
    EXPECT_FALSE(readBytes(path).contains(password.toUtf8()));
    EXPECT_EQ(m_service->lookup(Service, entry), password);
    EXPECT_EQ(readRememberedLogin(path, Catalogue, keychain).password, password);

    writeRememberedLogin(path, Catalogue, false, company, "ALİ", password, keychain);
    EXPECT_EQ(m_service->lookup(Service, entry), std::nullopt) << "forgotten in the keychain too";
    EXPECT_EQ(readRememberedLogin(path, Catalogue, keychain).password, "");
}

TEST_F(SystemKeychainTest, ServiceThatDoesNotAnswerIsGivenUpAndTheFileTakesThePassword)
{
    const QString path = m_dir.filePath("Acilis.ini");
    const QString company = key("DEMO");
    {
        SystemKeychain keychain(Service);
        writeRememberedLogin(path, Catalogue, true, company, "ALİ", "ilk", keychain);
        ASSERT_EQ(IniFile(path).value("ACILIS", "SIFRE"), "");
    }

    m_service->pause();
    const auto resume = qScopeGuard([this] { m_service->resume(); });
    SystemKeychain keychain(Service, 300ms);
    const RememberedLogin shown = readRememberedLogin(path, Catalogue, keychain);
    EXPECT_EQ(shown.user, "ALİ");
    EXPECT_EQ(shown.password, "") << "the user types it";
    EXPECT_FALSE(keychain.responsive());

    // Not asked again in this run: the password goes to the file.
    writeRememberedLogin(path, Catalogue, true, company, "ALİ", "ikinci", keychain);
    EXPECT_EQ(IniFile(path).value("ACILIS", "SIFRE"), encodePassword("ikinci"));
    EXPECT_EQ(readRememberedLogin(path, Catalogue, keychain).password, "ikinci");
    EXPECT_EQ(keychain.read(rememberedPasswordKey(Catalogue, company, "ALİ")).outcome, Keychain::Outcome::Unavailable);
}

// A write the service answers only after the time-out: the password goes to the file, and
// the entry lands in the keychain all the same. Unticking "Anımsa" in a later run removes
// it, though the file never pointed at the keychain.
TEST_F(SystemKeychainTest, AnEntryWhoseWriteTimedOutIsRemovedWhenTheLoginIsForgotten)
{
    const QString path = m_dir.filePath("Acilis.ini");
    const QString company = key("DEMO");
    const QString entry = rememberedPasswordKey(Catalogue, company, "ALİ");
    {
        m_service->pause();
        auto resume = qScopeGuard([this] { m_service->resume(); });
        SystemKeychain keychain(Service, 300ms);
        writeRememberedLogin(path, Catalogue, true, company, "ALİ", "geç", keychain);
        EXPECT_EQ(IniFile(path).value("ACILIS", "SIFRE"), encodePassword("geç"));
        resume.dismiss();
        m_service->resume();
        // The late write is still under way; it lands once the service answers.
        const QDeadlineTimer deadline(10s);
        bool landed = false;
        while (!landed && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
            landed = m_service->lookup(Service, entry).has_value();
        }
        if (!landed)
            GTEST_SKIP() << "the write given up did not land in the keychain later";
    }

    SystemKeychain keychain(Service);
    writeRememberedLogin(path, Catalogue, false, company, "ALİ", "", keychain);
    EXPECT_EQ(m_service->lookup(Service, entry), std::nullopt);
}

// No session bus at all: a process of its own, since a process keeps the session bus it
// first reached for as long as it runs.
TEST(SystemKeychainWithoutService, SettingsFileTakesThePassword)
{
    if (!qEnvironmentVariableIsSet("NURV_TEST_NO_SESSION_BUS")) {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("NURV_TEST_NO_SESSION_BUS", "1");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.filePath("no-bus"));
        environment.remove("DISPLAY");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=SystemKeychainWithoutService.SettingsFileTakesThePassword"});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("Acilis.ini");
    SystemKeychain keychain(Service, 10s);
    EXPECT_EQ(keychain.write("DEMO/ALİ", "x"), Keychain::Outcome::Unavailable);
    EXPECT_EQ(keychain.read("DEMO/ALİ").outcome, Keychain::Outcome::Unavailable);
    EXPECT_TRUE(keychain.responsive()) << "it answered, with an error";

    writeRememberedLogin(path, Catalogue, true, "DEMO", "ALİ", "gizli", keychain);
    EXPECT_EQ(IniFile(path).value("ACILIS", "SIFRE"), encodePassword("gizli"));
    EXPECT_EQ(readRememberedLogin(path, Catalogue, keychain).password, "gizli");
}

} // namespace
