// The remembered password in the keychain, with the settings file naming the login; the
// keychain here is the test form, the system's is in SystemKeychainTest.

#include "AppError.h"
#include "FakeKeychain.h"
#include "IniFile.h"
#include "PasswordCodec.h"
#include "RememberedLogin.h"
#include "SettingsTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QString Catalogue = QStringLiteral("/veri/FIRMA.FDB");
// The start of every entry of that catalogue's logins.
const QString Entry = QStringLiteral("\\/veri\\/FIRMA.FDB/");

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
    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "gizli şifre");
    EXPECT_EQ(readBytes(m_path), QByteArray("[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=ALİ\r\nSIFRE=\r\n"));
    EXPECT_EQ(m_keychain.entries(), (QMap<QString, QString>{{Entry + "DEMO/ALİ", "gizli şifre"}}));

    const RememberedLogin login = readRememberedLogin(m_path, Catalogue);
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
        {"same login again", true, "DEMO", "ALİ", "yeni", {{Entry + "DEMO/ALİ", "yeni"}}},
        {"another user", true, "DEMO", "VELİ", "v", {{Entry + "DEMO/VELİ", "v"}}},
        {"another company", true, "İKİ", "ALİ", "a", {{Entry + "İKİ/ALİ", "a"}}},
        {"not remembered", false, "DEMO", "ALİ", "eski", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_path);
        for (const QString &key : m_keychain.entries().keys())
            m_keychain.remove(key);
        writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "eski");
        writeRememberedLogin(m_path, Catalogue, c.remember, c.company, c.user, c.password);
        EXPECT_EQ(m_keychain.entries(), c.after);
        EXPECT_EQ(sifre(), "");
    }
}

TEST_F(RememberedPasswordTest, WithoutAKeychainThePasswordIsEncodedInTheFile)
{
    m_keychain.setAvailable(false);
    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "gizli");
    EXPECT_EQ(sifre(), encodePassword("gizli"));
    EXPECT_EQ(readRememberedLogin(m_path, Catalogue).password, "gizli");
    // Only the file is read: there is nothing to ask the keychain for.
    EXPECT_EQ(m_keychain.calls(), QStringList{"write " + Entry + "DEMO/ALİ"});
}

TEST_F(RememberedPasswordTest, KeychainWithoutTheEntryOrWithoutAnAnswerGivesAnEmptyPassword)
{
    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "gizli");
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available);
        m_keychain.remove(Entry + "DEMO/ALİ");
        m_keychain.setAvailable(available);
        const RememberedLogin login = readRememberedLogin(m_path, Catalogue);
        EXPECT_EQ(login.user, "ALİ");
        EXPECT_EQ(login.password, "");
    }
}

TEST_F(RememberedPasswordTest, FileOfTheOlderProgramIsReadAndTheNextLoginMovesThePassword)
{
    writeBytes(m_path, "[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=ALİ\r\nSIFRE=" + encodePassword("eski").toLatin1() + "\r\n");
    EXPECT_EQ(readRememberedLogin(m_path, Catalogue).password, "eski");
    EXPECT_TRUE(m_keychain.calls().isEmpty()) << "the password was in the file";

    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "eski");
    EXPECT_EQ(sifre(), "");
    EXPECT_EQ(m_keychain.entries().value(Entry + "DEMO/ALİ"), "eski");
    // No entry was kept before, so none is removed.
    EXPECT_EQ(m_keychain.calls(), QStringList{"write " + Entry + "DEMO/ALİ"});
}

TEST_F(RememberedPasswordTest, FileThatCannotBeWrittenLeavesTheKeychainAsItWas)
{
    m_keychain.setEntry(Entry + "DEMO/ALİ", "eski");
    writeBytes(m_dir.filePath("Ayarlar"), "");   // a file where the folder should be
    EXPECT_THROW(writeRememberedLogin(m_dir.filePath("Ayarlar/Acilis.ini"), Catalogue, true, "DEMO", "VELİ", "yeni"), AppError);
    EXPECT_EQ(m_keychain.entries(), (QMap<QString, QString>{{Entry + "DEMO/ALİ", "eski"}}));
}

TEST_F(RememberedPasswordTest, EveryCatalogueCompanyAndUserHasItsOwnEntry)
{
    const struct
    {
        QString catalogue, company, user, key;
    } cases[] = {
        {"/veri/FIRMA.FDB", "DEMO", "ALİ", "\\/veri\\/FIRMA.FDB/DEMO/ALİ"},
        {"/başka/FIRMA.FDB", "DEMO", "ALİ", "\\/başka\\/FIRMA.FDB/DEMO/ALİ"},
        {"sunucu:/veri/FIRMA.FDB", "DEMO", "ALİ", "sunucu:\\/veri\\/FIRMA.FDB/DEMO/ALİ"},
        {"C:\\Veri\\FIRMA.FDB", "DEMO", "ALİ", "C:\\\\Veri\\\\FIRMA.FDB/DEMO/ALİ"},
        {"K", "A/B", "C", "K/A\\/B/C"},
        {"K", "A", "B/C", "K/A/B/C"},
        {"K/A", "B", "C", "K\\/A/B/C"},
        {"K", "A\\", "B", "K/A\\\\/B"},
        {"K", "", "ALİ", "K//ALİ"},
    };
    QStringList keys;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(rememberedPasswordKey(c.catalogue, c.company, c.user), c.key);
        keys << c.key;
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), int(std::size(cases)));
    // As the entries were named before they named the catalogue.
    EXPECT_EQ(olderRememberedPasswordKey("A/B", "C"), "A\\/B/C");
    EXPECT_EQ(olderRememberedPasswordKey("DEMO", "ALİ"), "DEMO/ALİ");
}

// Two installations (two catalogues) with a company and a user of the same names, each
// with its own settings file: each keeps its own password.
TEST_F(RememberedPasswordTest, TwoCataloguesKeepTheirOwnPasswordsForTheSameNames)
{
    const QString other = m_dir.filePath("other/Acilis.ini");
    QDir(m_dir.path()).mkdir("other");
    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "birinci");
    writeRememberedLogin(other, "/ikinci/FIRMA.FDB", true, "DEMO", "ALİ", "ikinci");
    EXPECT_EQ(readRememberedLogin(m_path, Catalogue).password, "birinci");
    EXPECT_EQ(readRememberedLogin(other, "/ikinci/FIRMA.FDB").password, "ikinci");
    // One forgets its login; the other's stays.
    writeRememberedLogin(other, "/ikinci/FIRMA.FDB", false, "DEMO", "ALİ", "ikinci");
    EXPECT_EQ(m_keychain.entries(), (QMap<QString, QString>{{Entry + "DEMO/ALİ", "birinci"}}));
    EXPECT_EQ(readRememberedLogin(m_path, Catalogue).password, "birinci");
}

// An entry kept before entries named the catalogue is still found, and moved to the
// login's own entry; one of the login's own is never replaced by it.
TEST_F(RememberedPasswordTest, AnEntryUnderTheOlderNameIsReadAndMoved)
{
    struct Case
    {
        const char *name;
        QMap<QString, QString> before;
        bool available;
        QString password;
        QMap<QString, QString> after;
    };
    const Case cases[] = {
        {"only the older entry", {{"DEMO/ALİ", "eski"}}, true, "eski", {{Entry + "DEMO/ALİ", "eski"}}},
        {"both: the login's own wins", {{"DEMO/ALİ", "eski"}, {Entry + "DEMO/ALİ", "yeni"}}, true, "yeni",
         {{"DEMO/ALİ", "eski"}, {Entry + "DEMO/ALİ", "yeni"}}},
        {"no keychain", {{"DEMO/ALİ", "eski"}}, false, "", {{"DEMO/ALİ", "eski"}}},
        {"neither", {}, true, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(m_path, "[ACILIS]\r\nANIMSA=True\r\nFIRMA=DEMO\r\nKULLANICI=ALİ\r\nSIFRE=\r\n");
        m_keychain.setAvailable(true);
        for (const QString &key : m_keychain.entries().keys())
            m_keychain.remove(key);
        for (auto entry = c.before.cbegin(); entry != c.before.cend(); ++entry)
            m_keychain.setEntry(entry.key(), entry.value());
        m_keychain.setAvailable(c.available);
        EXPECT_EQ(readRememberedLogin(m_path, Catalogue).password, c.password);
        EXPECT_EQ(m_keychain.entries(), c.after);
    }
    // Once moved, unticking "Anımsa" leaves nothing behind.
    m_keychain.setAvailable(true);
    m_keychain.setEntry("DEMO/ALİ", "eski");
    ASSERT_EQ(readRememberedLogin(m_path, Catalogue).password, "eski");
    writeRememberedLogin(m_path, Catalogue, false, "DEMO", "ALİ", "eski");
    EXPECT_TRUE(m_keychain.entries().isEmpty());
}

// A keychain that did not answer in time made the password go to the file; the write may
// still have landed in the keychain later. Unticking "Anımsa" removes that entry too.
TEST_F(RememberedPasswordTest, AnEntryWhoseWriteTimedOutIsRemovedWhenTheLoginIsForgotten)
{
    m_keychain.setAvailable(false);
    writeRememberedLogin(m_path, Catalogue, true, "DEMO", "ALİ", "gizli");
    ASSERT_EQ(sifre(), encodePassword("gizli"));
    // What the late write left behind.
    m_keychain.setAvailable(true);
    m_keychain.setEntry(Entry + "DEMO/ALİ", "gizli");

    writeRememberedLogin(m_path, Catalogue, false, "DEMO", "ALİ", "gizli");
    EXPECT_TRUE(m_keychain.entries().isEmpty());
    EXPECT_EQ(sifre(), "");
}

} // namespace
