/*
 * Checks IniFile against hand-made files: how Windows-1254 or UTF-8 bytes, with or without a BOM,
 * and loose lines read; how setting one key and saving rewrites only that line while keeping
 * encoding, line ends, comments and broken lines; which names and values are refused; and how
 * failed reads and writes are reported without replacing the file. The fixture gives each test a
 * fresh temporary folder. Within a test, the cases reuse one path that is rewritten before each
 * case.
 */
#include "AppError.h"
#include "IniFile.h"
#include "SettingsTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// "ğüşıöçĞÜŞİÖÇ" as the Windows program wrote it.
const QByteArray kTurkish1254("\xF0\xFC\xFE\xFD\xF6\xE7\xD0\xDC\xDE\xDD\xD6\xC7");
// The text that kTurkish1254 must read as, and also the value the UTF-8 case writes.
const QString kTurkish = QStringLiteral("ğüşıöçĞÜŞİÖÇ");

class IniFileTest : public testing::Test
{
protected:
    QString file(const QString &name = QStringLiteral("ayar.ini")) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

struct ReadCase
{
    const char *name;
    QByteArray file;
    QString section;
    QString key;
    QString expected;
};

// Together these cases say: bytes that are not valid UTF-8 read as Windows-1254, even after a BOM;
// names match in any letter case, Turkish letters included; blanks around names and values are
// dropped; one matching pair of quotes is removed; the first '=' splits key from value; the first
// of two equal keys wins; and a key outside its section, missing or on a broken line reads as
// empty.
TEST_F(IniFileTest, ReadsLikeTheWindowsService)
{
    const ReadCase cases[] = {
        {"Windows-1254, CRLF", "; eski\r\n[Genel]\r\nAd=" + kTurkish1254 + "\r\n", "Genel", "Ad", kTurkish},
        {"bytes UTF-8 forbids (overlong, surrogate) are Windows-1254", "[A]\nk=\xC0\x80 \xED\xA0\x80\n", "A", "k",
         QStringLiteral("À€ í\u00A0€")},
        {"Windows-1254 after a BOM", "\xEF\xBB\xBF[Genel]\r\nAd=" + kTurkish1254 + "\r\n", "Genel", "Ad", kTurkish},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[DB_YOL]\nVeri Tabani Yol=C:\\Nurv\\Veri\n", "DB_YOL", "Veri Tabani Yol",
         "C:\\Nurv\\Veri"},
        {"UTF-8 without BOM, LF", kTurkish.toUtf8().prepend("[Genel]\nAd=").append('\n'), "Genel", "Ad", kTurkish},
        {"names in other letter case", "[db_yol]\r\nVERI TABANI YOL=x\r\n", "DB_YOL", "Veri Tabani Yol", "x"},
        {"Turkish names in other letter case", QStringLiteral("[Öğe]\nŞİFRE=1\n").toUtf8(), QStringLiteral("ÖĞE"),
         QStringLiteral("şİfre"), "1"},
        {"blanks around names and values", "  [ Genel ]  \n   Veri Tabani Yol   =   /srv/nurv veri   \n", "Genel",
         "Veri Tabani Yol", "/srv/nurv veri"},
        {"double quotes removed, blanks inside kept", "[A]\nk=  \"  iki  \"  \n", "A", "k", "  iki  "},
        {"single quotes removed", "[A]\nk='x'\n", "A", "k", "x"},
        {"unmatched quote kept", "[A]\nk=\"x\n", "A", "k", "\"x"},
        {"equals sign inside the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"first of two equal keys", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"broken lines ignored", "[A]\nstray text\n[Bozuk\n=anahtarsiz\nk=1\n", "A", "k", "1"},
        {"comments are no keys", "[A]\n;k=1\n  #k=2\nk=3\n", "A", "k", "3"},
        {"key before any section", "k=1\n[A]\n", "A", "k", ""},
        {"key of another section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", ""},
        {"missing section", "[A]\nk=1\n", "B", "k", ""},
        {"missing key", "[A]\nk=1\n", "A", "x", ""},
        {"empty file", "", "A", "k", ""},
        {"last line without line end", "[A]\r\nk=son", "A", "k", "son"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.file);
        // A new IniFile is made for each case, so nothing read earlier is kept.
        EXPECT_EQ(IniFile(file()).value(c.section, c.key), c.expected);
    }
}

TEST_F(IniFileTest, DefaultOnlyForWhatIsMissing)
{
    const IniFile missing(file(QStringLiteral("yok.ini")));
    EXPECT_FALSE(missing.exists());
    // The default is given only when the file or the key is missing. A key written with an empty
    // value reads as empty, not as the default.
    EXPECT_EQ(missing.value("A", "k", "varsayılan"), "varsayılan");

    writeBytes(file(), "[A]\nbos=\n");
    const IniFile ini(file());
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.value("A", "bos", "varsayılan"), "");
    EXPECT_EQ(ini.value("A", "yok", "varsayılan"), "varsayılan");
}

struct WriteCase
{
    const char *name;
    QByteArray before;
    QString section;
    QString key;
    QString value;
    QByteArray after;
};

// Each case writes the bytes before, changes one key, saves and compares every byte after. Reading
// the key back from a fresh IniFile must then give the value that was set, which is how the
// quoting cases are checked.
TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte)
{
    const QByteArray comment1254("; T\xFCrk\xE7" "e a\xE7\xFDklama\r\n");
    // Points to notice: a file stays Windows-1254 while every character fits, but is written
    // wholly as UTF-8 once a value needs a character it lacks, so other lines change bytes too. A
    // new key goes after the section's last key and before its blank lines, and a new section is
    // added at the end after one blank line. A value with blanks at its ends or quotes around it
    // is wrapped in double quotes.
    const WriteCase cases[] = {
        {"Windows-1254 and CRLF stay", comment1254 + "[Genel]\r\nAd=eski\r\nYer=\xDD" "zmir\r\n", "Genel", "Ad",
         QStringLiteral("Ğöç"), comment1254 + "[Genel]\r\nAd=\xD0\xF6\xE7\r\nYer=\xDD" "zmir\r\n"},
        {"Windows-1254 becomes UTF-8 for a character it lacks", "[Genel]\r\nYer=\xDD" "zmir\r\n", "Genel", "Ad",
         QStringLiteral("日本"), QStringLiteral("[Genel]\r\nYer=İzmir\r\nAd=日本\r\n").toUtf8()},
        {"BOM and Windows-1254 stay", "\xEF\xBB\xBF[Genel]\r\nAd=eski\r\nYer=\xDD" "zmir\r\n", "Genel", "Ad",
         QStringLiteral("Ğöç"), "\xEF\xBB\xBF[Genel]\r\nAd=\xD0\xF6\xE7\r\nYer=\xDD" "zmir\r\n"},
        {"a second BOM stays", "\xEF\xBB\xBF\xEF\xBB\xBF; c\n[A]\nk=1\n", "A", "k", "2",
         "\xEF\xBB\xBF\xEF\xBB\xBF; c\n[A]\nk=2\n"},
        {"BOM, LF and comments stay", "\xEF\xBB\xBF# yol\n[DB_YOL]\n; eski yol\nVeri Tabani Yol=/eski\n\n[B]\nx=1\n",
         "db_yol", "veri tabani yol", "/yeni",
         "\xEF\xBB\xBF# yol\n[DB_YOL]\n; eski yol\nVeri Tabani Yol=/yeni\n\n[B]\nx=1\n"},
        {"key spelling and blanks stay", "[A]\r\n  Veri Tabani Yol =  eski  \r\n", "A", "VERI TABANI YOL", "yeni",
         "[A]\r\n  Veri Tabani Yol =  yeni\r\n"},
        {"first of two equal keys changes", "[A]\nk=1\nk=2\n", "A", "k", "9", "[A]\nk=9\nk=2\n"},
        {"new key before the section's trailing blank lines", "[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\r\nk=v\r\n\r\n\r\n[B]\r\ny=2\r\n"},
        {"new key after a last line without line end", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"new section at the end", "; c\n[A]\nx=1\n", "B", "k", "v", "; c\n[A]\nx=1\n\n[B]\nk=v\n"},
        {"broken lines survive", "[A]\r\nstray text\r\n[Bozuk\r\n=anahtarsiz\r\nk=1\r\n", "A", "k", "2",
         "[A]\r\nstray text\r\n[Bozuk\r\n=anahtarsiz\r\nk=2\r\n"},
        {"mixed line ends stay, new lines take the first", "[A]\r\nx=1\ny=2\r\n", "A", "k", "v",
         "[A]\r\nx=1\ny=2\r\nk=v\r\n"},
        {"blanks at the ends of a value kept by quotes", "[A]\nk=1\n", "A", "k", " a ", "[A]\nk=\" a \"\n"},
        {"quotes of a value kept by quotes", "[A]\nk=1\n", "A", "k", "\"q\"", "[A]\nk=\"\"q\"\"\n"},
        {"empty value", "[A]\nk = eski\n", "A", "k", "", "[A]\nk =\n"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), c.before);
        IniFile ini(file());
        ini.setValue(c.section, c.key, c.value);
        ini.save();
        EXPECT_EQ(readBytes(file()), c.after);
        EXPECT_EQ(IniFile(file()).value(c.section, c.key), c.value);
    }
}

TEST_F(IniFileTest, NewFileIsUtf8WithCrlfInAFolderMadeForIt)
{
    // Neither Ayarlar nor alt exists, so save makes them. The new file has no BOM, UTF-8 bytes,
    // CRLF, and keys in the order they were set.
    const QString path = m_dir.filePath(QStringLiteral("Ayarlar/alt/yeni.ini"));
    IniFile ini(path);
    ini.setValue("ACILIS", "Ad", QStringLiteral("Şule"));
    ini.setValue("ACILIS", "Soyad", QStringLiteral("Işık"));
    ini.save();
    EXPECT_EQ(readBytes(path), QStringLiteral("[ACILIS]\r\nAd=Şule\r\nSoyad=Işık\r\n").toUtf8());
}

// None of these could be read back as given: a line break ends the line, '=' in a key or ']' in a
// section splits it elsewhere, a leading ';' or '[' reads as a comment or a section, and blanks at
// a name's ends are trimmed on reading.
TEST_F(IniFileTest, RefusesWhatALineCannotHold)
{
    const struct
    {
        QString section;
        QString key;
        QString value;
    } cases[] = {
        {"A", "k", "iki\nsatır"}, {"A", "k", "a\rb"}, {"A", "k=1", "v"}, {"A]", "k", "v"},
        {"", "k", "v"},           {"A", "", "v"},     {"A", ";k", "v"},  {"A", "[k", "v"},
        {" A", "k", "v"},         {"A", "k ", "v"},
    };
    IniFile ini(file());
    for (const auto &c : cases) {
        SCOPED_TRACE((c.section + '|' + c.key + '|' + c.value).toStdString());
        EXPECT_THROW(ini.setValue(c.section, c.key, c.value), AppError);
    }
}

TEST_F(IniFileTest, SaveFailureIsReportedInTurkish)
{
    // A regular file named dosya makes the folder dosya/ impossible to create, so save must fail.
    writeBytes(file(QStringLiteral("dosya")), "");
    const QString path = file(QStringLiteral("dosya/ayar.ini"));
    IniFile ini(path);
    ini.setValue("A", "k", "v");
    try {
        ini.save();
        FAIL() << "no error";
    } catch (const AppError &error) {
        // The message names the path with the platform's separators, the details are not empty,
        // and what() carries the Turkish message too.
        EXPECT_EQ(error.message(), QStringLiteral("Ayar dosyası yazılamadı: ") + QDir::toNativeSeparators(path));
        EXPECT_FALSE(error.details().isEmpty());
        EXPECT_NE(std::string(error.what()).find("Ayar dosyası yazılamadı"), std::string::npos);
    }
}

TEST_F(IniFileTest, WhatCouldNotBeReadIsNotOverwritten)
{
    // A folder in the file's place cannot be read; saving must not replace it.
    const QString path = file(QStringLiteral("klasor.ini"));
    // mkpath turns klasor.ini into a folder, so reading it fails and the value is empty.
    ASSERT_TRUE(QDir().mkpath(path));
    IniFile ini(path);
    EXPECT_EQ(ini.value("A", "k"), "");
    ini.setValue("A", "k", "v");
    // Because the read failed, save must not write over what it could not see, and the folder is
    // still there afterwards.
    EXPECT_THROW(ini.save(), AppError);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

#ifdef Q_OS_UNIX
TEST_F(IniFileTest, UnreadableFileIsNotOverwritten)
{
    // Root reads a file whatever its mode, so the unreadable case cannot be set up.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    writeBytes(file(), "[A]\nk=1\n");
    // Mode 0200 gives the owner write access but not read access.
    ASSERT_EQ(chmod(QFile::encodeName(file()).constData(), 0200), 0);
    IniFile ini(file());
    EXPECT_EQ(ini.value("A", "k"), "");
    ini.setValue("A", "x", "2");
    EXPECT_THROW(ini.save(), AppError);
    // Read access is given back only to compare the bytes, which must still be the ones written
    // before.
    ASSERT_EQ(chmod(QFile::encodeName(file()).constData(), 0600), 0);
    EXPECT_EQ(readBytes(file()), "[A]\nk=1\n");
}

// Returns only the permission bits. It uses EXPECT rather than ASSERT because an ASSERT cannot
// return from a function that returns a value.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

TEST_F(IniFileTest, PermissionsAsTheCallerAsks)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    IniFile fresh(file(QStringLiteral("yeni.ini")));
    fresh.setValue("A", "k", "v");
    fresh.save(ownerOnly);
    EXPECT_EQ(modeOf(file(QStringLiteral("yeni.ini"))), 0600u);

    writeBytes(file(), "[A]\nk=1\n");
    ASSERT_EQ(chmod(QFile::encodeName(file()).constData(), 0640), 0);
    IniFile existing(file());
    existing.setValue("A", "k", "2");
    existing.save();
    // Saving with no permissions given leaves an existing file's mode as it was, while asking for
    // owner-only narrows it to 0600.
    EXPECT_EQ(modeOf(file()), 0640u) << "kept without a request";
    existing.save(ownerOnly);
    EXPECT_EQ(modeOf(file()), 0600u) << "tightened on request";
}
#endif

} // namespace
