/*
 * Tests the settings-file side of the remembered login with the keychain reported unavailable.
 * writeRememberedLogin lays out the ACILIS section, and readRememberedLogin gives back its four
 * values as text. The tests check the bytes of new and updated files, round trips of Turkish text,
 * the remember flag read as written, a missing file, a failed write and, on Unix, owner-only
 * permissions.
 */
#include "AppError.h"
#include "FakeKeychain.h"
#include "PasswordCodec.h"
#include "RememberedLogin.h"
#include "SettingsTestSupport.h"

#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QString Catalogue = QStringLiteral("/veri/FIRMA.FDB");

// The settings file on its own, as where the system has no keychain: the password is
// kept in SIFRE, encoded. RememberedPasswordTest has the keychain.
class RememberedLoginTest : public testing::Test
{
protected:
    FakeKeychain m_noKeychain{false};
    QTemporaryDir m_dir;
    // m_dir is declared above m_path, so it is built first and filePath has a real temporary
    // folder to join.
    const QString m_path = m_dir.filePath("Acilis.ini");
};

TEST_F(RememberedLoginTest, NewFileHoldsTheFourKeysInOrder)
{
    const struct
    {
        bool remember;
        QByteArray text;
    } cases[] = {
        {true, "[ACILIS]\r\nANIMSA=True\r\nFIRMA=F01\r\nKULLANICI=ADMIN\r\nSIFRE=" + encodePassword("abc").toLatin1()
                   + "\r\n"},
        {false, "[ACILIS]\r\nANIMSA=False\r\nFIRMA=\r\nKULLANICI=\r\nSIFRE=\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remember);
        // The file is removed so that each case writes a new file instead of updating the one the
        // previous case left.
        QFile::remove(m_path);
        writeRememberedLogin(m_path, Catalogue, c.remember, "F01", "ADMIN", "abc");
        EXPECT_EQ(readBytes(m_path), c.text);
    }
}

TEST_F(RememberedLoginTest, ExistingKeysKeepTheirPlaces)
{
    // Section and key match whatever their case. The expected result shows that animsa keeps its
    // spelling and place and SIFRE stays first. The missing FIRMA and KULLANICI follow the last
    // key, before the blank line. The LF line ends stay, and the other sections are untouched.
    writeBytes(m_path, "[DIGER]\na=1\n[acilis]\nSIFRE=eski\nanimsa=False\n\n[SON]\nb=2\n");
    writeRememberedLogin(m_path, Catalogue, true, "F1", "U1", "x");
    EXPECT_EQ(readBytes(m_path), "[DIGER]\na=1\n[acilis]\nSIFRE=" + encodePassword("x").toLatin1()
                                     + "\nanimsa=True\nFIRMA=F1\nKULLANICI=U1\n\n[SON]\nb=2\n");
}

TEST_F(RememberedLoginTest, ReadsBackWhatWasWritten)
{
    const struct
    {
        bool remember;
        QString company;
        QString user;
        QString password;
    } cases[] = {
        {true, "F01", "ADMIN", "abc"},
        {true, QStringLiteral("Şirket 1"), QStringLiteral("IŞIL"), QStringLiteral("çöü")},
        {true, " A ", "U", QStringLiteral("ğüşıöç ĞÜŞİÖÇ")},
        {true, "F01", "ADMIN", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.company.toStdString());
        // The file is not removed between cases, so each write replaces the values the one before
        // left. The padded " A " and the empty password show that nothing is trimmed or dropped.
        writeRememberedLogin(m_path, Catalogue, c.remember, c.company, c.user, c.password);
        const RememberedLogin login = readRememberedLogin(m_path, Catalogue);
        EXPECT_EQ(login.remember, "True");
        EXPECT_EQ(login.company, c.company);
        EXPECT_EQ(login.user, c.user);
        EXPECT_EQ(login.password, c.password);
    }

    writeRememberedLogin(m_path, Catalogue, false, "F01", "ADMIN", "abc");
    const RememberedLogin forgotten = readRememberedLogin(m_path, Catalogue);
    EXPECT_EQ(forgotten.remember, "False");
    EXPECT_EQ(forgotten.company, "");
    EXPECT_EQ(forgotten.user, "");
    EXPECT_EQ(forgotten.password, "");
}

TEST_F(RememberedLoginTest, RememberFlagIsReadVerbatim)
{
    // Lower case, upper case, another word and an empty value each come back exactly as written,
    // while the other three values are still read.
    for (const char *flag : {"true", "FALSE", "Evet", ""}) {
        SCOPED_TRACE(flag);
        writeBytes(m_path, QByteArray("[ACILIS]\nANIMSA=") + flag + "\nFIRMA=F\nKULLANICI=K\nSIFRE="
                               + encodePassword("s").toLatin1() + "\n");
        const RememberedLogin login = readRememberedLogin(m_path, Catalogue);
        EXPECT_EQ(login.remember, flag);
        EXPECT_EQ(login.company, "F");
        EXPECT_EQ(login.user, "K");
        EXPECT_EQ(login.password, "s");
    }
}

TEST_F(RememberedLoginTest, MissingFileReadsEmpty)
{
    const RememberedLogin login = readRememberedLogin(m_path, Catalogue);
    EXPECT_EQ(login.remember, "");
    EXPECT_EQ(login.company, "");
    EXPECT_EQ(login.user, "");
    EXPECT_EQ(login.password, "");
}

TEST_F(RememberedLoginTest, FailureToWriteIsAnAppError)
{
    // A plain file named Ayarlar stands where the folder should be, so the settings path under it
    // cannot be created.
    writeBytes(m_dir.filePath("Ayarlar"), "");
    EXPECT_THROW(writeRememberedLogin(m_dir.filePath("Ayarlar/Acilis.ini"), Catalogue, true, "F", "K", "s"), AppError);
}

#ifdef Q_OS_UNIX
TEST_F(RememberedLoginTest, OnlyTheOwnerMayReadIt)
{
    const QByteArray path = QFile::encodeName(m_path);
    struct stat info {};
    writeRememberedLogin(m_path, Catalogue, true, "F", "K", "s");
    ASSERT_EQ(stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "new file";

    // Loosening the mode first shows that rewriting an existing file sets it back to 0600, not
    // only that new files start that way.
    ASSERT_EQ(chmod(path.constData(), 0644), 0);
    writeRememberedLogin(m_path, Catalogue, true, "F", "K", "s");
    ASSERT_EQ(stat(path.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "existing file";
}
#endif

} // namespace
