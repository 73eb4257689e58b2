// harcama-setup: the folder it makes, what it refuses, and its command line.

#include "AppError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "DatabaseSetup.h"
#include "PasswordHash.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun
{
    int exitCode;
    QString out;
    QString err;
};

ToolRun setupTool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(NURV_SETUP_TOOL), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Setup, MakesCatalogueTemplateCompanyAndUserWithDemoRows)
{
    QTemporaryDir dir;
    SetupOptions o;
    o.folder = dir.filePath(QStringLiteral("yeni/klasör"));
    o.user = QStringLiteral("muhasebe");
    o.password = QStringLiteral("Gizli şifre 1");
    o.company = QStringLiteral("ACME");
    o.demoRows = 400;
    o.iniPath = dir.filePath(QStringLiteral("Ayarlar/Db_Ayar.ini"));
    o.now = QDateTime(QDate(2024, 6, 30), QTime(14, 5, 9));
    const SetupResult r = setUpDatabaseFolder(o);

    EXPECT_EQ(r.ledgerName, QStringLiteral("2024_14_05_09"));
    EXPECT_TRUE(QFile::exists(DatabaseFiles::templateFile(o.folder)));
    EXPECT_EQ(readDatabaseSettings(o.iniPath).folder, QDir(o.folder).absolutePath());

    const QString catalogue = DatabaseFiles::catalogueFile(o.folder);
    EXPECT_EQ(scalar(catalogue, QStringLiteral("select DATA_YOL from FIRMA_TANIM where FIRMA_KODU = 'ACME'")).toString(), r.ledgerName);
    const QString stored = scalar(catalogue, QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = 'muhasebe' and EKLE and SIL and DEGISTIR")).toString();
    EXPECT_EQ(PasswordHash::verify(o.password, stored), PasswordHash::Match::Yes);

    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 400);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_TAHSILAT")).toLongLong(), 100);
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(distinct TAKSIT_ID) from TBL_HARCAMA where TAKSIT_ID > 0")).toLongLong(), 0);
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(distinct PARA_BIRIMI) from TBL_HARCAMA")).toLongLong(), 2);
    EXPECT_GT(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where ODENDI = 0")).toLongLong(), 0);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where char_length(ACIKLAMA) not between 20 and 40")).toLongLong(), 0);
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select count(*) from TBL_HARCAMA where TARIH < dateadd(-3 year to date '2024-06-30')")).toLongLong(), 0);
    // New records continue after the generated keys.
    EXPECT_EQ(scalar(r.ledgerFile, QStringLiteral("select gen_id(GEN_TBL_HARCAMA_ID, 1) from rdb$database")).toLongLong(), 401);
    // The template stays empty.
    EXPECT_EQ(scalar(DatabaseFiles::templateFile(o.folder), QStringLiteral("select count(*) from TBL_HARCAMA")).toLongLong(), 0);
}

TEST(Setup, DemoLedgerIsTheSameEveryTime)
{
    QTemporaryDir a, b;
    SetupOptions o;
    o.user = QStringLiteral("u");
    o.password = QStringLiteral("p");
    o.demoRows = 200;
    o.now = QDateTime(QDate(2025, 1, 1), QTime(10, 0));
    o.folder = a.path();
    const SetupResult ra = setUpDatabaseFolder(o);
    o.folder = b.path();
    const SetupResult rb = setUpDatabaseFolder(o);
    const QString digest = QStringLiteral("select list(ID || TARIH || ACIKLAMA || HARCAMA || PARA_BIRIMI, '') from TBL_HARCAMA");
    EXPECT_EQ(scalar(ra.ledgerFile, digest).toString(), scalar(rb.ledgerFile, digest).toString());
}

TEST(Setup, RefusesAFolderThatHoldsACatalogue)
{
    TestDatabase db;
    const QByteArray before = [&] { QFile f(db.catalogueFile()); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    SetupOptions o;
    o.folder = db.folder();
    o.user = QStringLiteral("x");
    try {
        setUpDatabaseFolder(o);
        FAIL() << "an existing catalogue must not be replaced";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("FIRMA.FDB")));
    }
    QFile f(db.catalogueFile());
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
}

TEST(SetupTool, GeneratesAPasswordPrintsItOnceAndFailsNonZero)
{
    QTemporaryDir dir;
    const ToolRun ok = setupTool({QStringLiteral("--folder"), dir.path(), QStringLiteral("--user"), QStringLiteral("demo")});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    const QString line = ok.out.section(QStringLiteral("Şifre: "), 1).section(u' ', 0, 0);
    EXPECT_GE(line.size(), 16) << ok.out.toStdString();
    const QString stored = scalar(DatabaseFiles::catalogueFile(dir.path()), QStringLiteral("select SIFRE from KULLANICI")).toString();
    EXPECT_EQ(PasswordHash::verify(line, stored), PasswordHash::Match::Yes);

    const ToolRun again = setupTool({QStringLiteral("--folder"), dir.path(), QStringLiteral("--user"), QStringLiteral("demo")});
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QStringLiteral("zaten"))) << again.err.toStdString();

    EXPECT_NE(setupTool({QStringLiteral("--user"), QStringLiteral("demo")}).exitCode, 0);
    EXPECT_NE(setupTool({QStringLiteral("--folder"), dir.filePath(QStringLiteral("b")), QStringLiteral("--user"), QStringLiteral("u"),
                         QStringLiteral("--demo-rows"), QStringLiteral("çok")}).exitCode, 0);
}
