// The remembered password in the keychain, with the settings file naming the login; the
// keychain here is the test form, the system's is in SystemKeychainTest.

#include "AppError.h"
#include "FakeKeychain.h"
#include "IniFile.h"
#include "PasswordCodec.h"
#include "RememberedLogin.h"
#include "SettingsTestSupport.h"

#include <QTemporaryDir>

namespace {

class RememberedPasswordTest : public testing::Test
{
protected:
    QString sifre() const { return IniFile(m_path).value("ACILIS", "SIFRE"); }

    FakeKeychain m_keychain;
    QTemporaryDir m_dir;
    const QString m_path = m_dir.filePath("Acilis.ini");
};

TEST_F(RememberedPasswordTest, RememberedPasswordGoesToTheKeychainAndTheFileKeepsNone)
{
    writeRememberedLogin(m_path, true, "DEMO", "ALİ", "gizli şifre");
    EXPECT_EQ(readBytes(m_path), QByteArray("[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=ALİ\r\nSIFRE=\r\n"));
    EXPECT_EQ(m_keychain.entries(), (QMap<QString, QString>{{"DEMO/ALİ", "gizli şifre"}}));

    const RememberedLogin login = readRememberedLogin(m_path);
    EXPECT_EQ(login.remember, "True");
    EXPECT_EQ(login.company, "DEMO");
    EXPECT_EQ(login.user, "ALİ");
    EXPECT_EQ(login.password, "gizli şifre");
}

TEST_F(RememberedPasswordTest, WhatTheFileNoLongerNamesLeavesTheKeychain)
{
    struct Case
    {
        const char *name;
        bool remember;
        QString company, user, password;
        QMap<QString, QString> after;
    };
    const Case cases[] = {
        {"same login again", true, "DEMO", "ALİ", "yeni", {{"DEMO/ALİ", "yeni"}}},
        {"another user", true, "DEMO", "VELİ", "v", {{"DEMO/VELİ", "v"}}},
        {"another company", true, "İKİ", "ALİ", "a", {{"İKİ/ALİ", "a"}}},
        {"not remembered", false, "DEMO", "ALİ", "eski", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_path);
        for (const QString &key : m_keychain.entries().keys())
            m_keychain.remove(key);
        writeRememberedLogin(m_path, true, "DEMO", "ALİ", "eski");
        writeRememberedLogin(m_path, c.remember, c.company, c.user, c.password);
        EXPECT_EQ(m_keychain.entries(), c.after);
        EXPECT_EQ(sifre(), "");
    }
}

TEST_F(RememberedPasswordTest, WithoutAKeychainThePasswordIsEncodedInTheFile)
{
    m_keychain.setAvailable(false);
    writeRememberedLogin(m_path, true, "DEMO", "ALİ", "gizli");
    EXPECT_EQ(sifre(), encodePassword("gizli"));
    EXPECT_EQ(readRememberedLogin(m_path).password, "gizli");
    // Only the file is read: there is nothing to ask the keychain for.
    EXPECT_EQ(m_keychain.calls(), QStringList{"write DEMO/ALİ"});
}

TEST_F(RememberedPasswordTest, KeychainWithoutTheEntryOrWithoutAnAnswerGivesAnEmptyPassword)
{
    writeRememberedLogin(m_path, true, "DEMO", "ALİ", "gizli");
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        m_keychain.remove("DEMO/ALİ");
        m_keychain.setAvailable(available);
        const RememberedLogin login = readRememberedLogin(m_path);
        EXPECT_EQ(login.user, "ALİ");
        EXPECT_EQ(login.password, "");
    }
}

TEST_F(RememberedPasswordTest, FileOfTheOlderProgramIsReadAndTheNextLoginMovesThePassword)
{
    writeBytes(m_path, "[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=ALİ\r\nSIFRE=" + encodePassword("eski").toLatin1() + "\r\n");
    EXPECT_EQ(readRememberedLogin(m_path).password, "eski");
    EXPECT_TRUE(m_keychain.calls().isEmpty()) << "the password was in the file";

    writeRememberedLogin(m_path, true, "DEMO", "ALİ", "eski");
    EXPECT_EQ(sifre(), "");
    EXPECT_EQ(m_keychain.entries().value("DEMO/ALİ"), "eski");
    // No entry was kept before, so none is removed.
    EXPECT_EQ(m_keychain.calls(), QStringList{"write DEMO/ALİ"});
}

TEST_F(RememberedPasswordTest, FileThatCannotBeWrittenLeavesTheKeychainAsItWas)
{
    m_keychain.setEntry("DEMO/ALİ", "eski");
    writeBytes(m_dir.filePath("Ayarlar"), "");   // a file where the folder should be
    EXPECT_THROW(writeRememberedLogin(m_dir.filePath("Ayarlar/Acilis.ini"), true, "DEMO", "VELİ", "yeni"), AppError);
    EXPECT_EQ(m_keychain.entries(), (QMap<QString, QString>{{"DEMO/ALİ", "eski"}}));
}

TEST_F(RememberedPasswordTest, EveryCompanyAndUserPairHasItsOwnEntry)
{
    const struct
    {
        QString company, user, key;
    } cases[] = {
        {"DEMO", "ALİ", "DEMO/ALİ"},
        {"A/B", "C", "A\\/B/C"},
        {"A", "B/C", "A/B/C"},
        {"A\\", "B", "A\\\\/B"},
        {"", "ALİ", "/ALİ"},
    };
    QStringList keys;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(rememberedPasswordKey(c.company, c.user), c.key);
        keys << c.key;
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), int(std::size(cases)));
}

} // namespace
