// Schema versions of the catalogue: new catalogues are made at the current version; a
// catalogue of an older version (one harcama-setup made before the version was kept, or
// an older installation's, with a password column too narrow for a hash, clear passwords
// and rights kept as text) is brought up to date when it is connected, before anything
// reads its users; one newer than the program is refused.

#include "CatalogueSchema.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OldCatalogue.h"
#include "PasswordHash.h"
#include "SchemaText.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

namespace {

int versionOf(const QString &file)
{
    Connection c(QStringLiteral("surum"));
    c.setDatabaseName(file);
    c.connect();
    const int version = CatalogueSchema::version(c);
    c.disconnect();
    return version;
}

// The column's type (14 CHAR, 37 VARCHAR) and the characters it holds.
QString columnOf(const QString &file, const QString &column)
{
    return rows(file, QStringLiteral("select f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf"
                                     " join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                                     " where rf.RDB$RELATION_NAME = 'KULLANICI' and rf.RDB$FIELD_NAME = '%1'")
                          .arg(column))
        .value(0);
}

// The lines of `a` that `b` lacks, one a line.
std::string onlyIn(const QStringList &a, const QStringList &b)
{
    QStringList lines;
    for (const QString &line : a)
        if (!b.contains(line))
            lines << line;
    return lines.join(u'\n').toStdString();
}

bool hasNameIndex(const QString &file)
{
    return scalar(file, QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'UQ_KULLANICI_ADI'")).toInt() == 1;
}

QString storedPassword(const QString &file, const QString &user)
{
    return scalar(file, QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = '%1'").arg(user)).toString();
}

class CatalogueSchemaTest : public ::testing::Test
{
protected:
    QString catalogueFile() const { return db.catalogueFile(); }

    void open() { module.connectCatalogue(db.folder()); }

    // Runs the connection and expects it refused with a message holding every text given.
    void expectRefused(const QStringList &texts)
    {
        try {
            open();
            ADD_FAILURE() << "the catalogue was opened";
        } catch (const DataError &error) {
            for (const QString &text : texts)
                EXPECT_TRUE(error.message().contains(text)) << error.message().toStdString() << "\nlacks " << text.toStdString();
        }
        EXPECT_FALSE(module.IBDatabase.isConnected()) << "a refused catalogue is not left open";
    }

    TestDatabase db;
    TFrm_DataModule_Firma module;
};

TEST_F(CatalogueSchemaTest, NewCataloguesAreAtTheCurrentVersion)
{
    EXPECT_EQ(CatalogueSchema::CurrentVersion, 2);
    EXPECT_EQ(versionOf(catalogueFile()), CatalogueSchema::CurrentVersion);
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    EXPECT_EQ(versionOf(catalogueFile()), CatalogueSchema::FirstVersion);
}

TEST_F(CatalogueSchemaTest, AVersion1CatalogueIsBroughtUpToDateAndHoldsWhatANewOneHolds)
{
    const QStringList made = schemaOf(catalogueFile());
    const QString hash = storedPassword(catalogueFile(), TestDatabase::userName());
    OldCatalogue::makeVersion1(db.folder(), db.ledgerName(), TestDatabase::userName(), hash);
    ASSERT_EQ(versionOf(catalogueFile()), CatalogueSchema::FirstVersion);
    ASSERT_NE(schemaOf(catalogueFile()), made);

    open();
    EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
    module.IBDatabase.disconnect();
    const QStringList upgraded = schemaOf(catalogueFile());
    EXPECT_EQ(onlyIn(upgraded, made), "") << "in the upgraded catalogue only";
    EXPECT_EQ(onlyIn(made, upgraded), "") << "in the new catalogue only";
    EXPECT_EQ(storedPassword(catalogueFile(), TestDatabase::userName()), hash) << "a hash is kept as it is";

    // Opened again, it is only read.
    open();
    EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
}

// An older installation's catalogue: the password column widened to hold a hash (keeping
// its kind), every clear password hashed at once, the backup register and the rule of the
// administrators made, the rights kept as the catalogue keeps them.
TEST_F(CatalogueSchemaTest, AnOlderInstallationsCatalogueIsBroughtUpToDate)
{
    struct Case
    {
        const char *column;
        const char *after;   // type and length once opened
    };
    const Case cases[] = {
        {"VARCHAR(20)", "37 | 255"},
        {"CHAR(20)", "14 | 255"},
        // Wide enough for any hash: left as it is.
        {"VARCHAR(128)", "37 | 128"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        module.IBDatabase.disconnect();
        OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName(), QString::fromLatin1(c.column));
        const QStringList rightsBefore = rows(catalogueFile(), QStringLiteral("select KULLANICI_ADI, EKLE, SIL, DEGISTIR, INCELE,"
                                                                              " YONETICI from KULLANICI order by ID"));

        open();
        EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
        EXPECT_EQ(columnOf(catalogueFile(), QStringLiteral("SIFRE")), QString::fromLatin1(c.after));
        const QString ali = storedPassword(catalogueFile(), OldCatalogue::Ali);
        const QString ayse = storedPassword(catalogueFile(), OldCatalogue::Ayse);
        EXPECT_TRUE(PasswordHash::isHash(ali)) << ali.toStdString();
        EXPECT_EQ(PasswordHash::verify(OldCatalogue::AliPassword, ali), PasswordHash::Match::Yes);
        EXPECT_EQ(PasswordHash::verify(OldCatalogue::AysePassword, ayse), PasswordHash::Match::Yes);
        EXPECT_TRUE(scalar(catalogueFile(), QStringLiteral("select SIFRE from KULLANICI where KULLANICI_ADI = 'veli'")).isNull())
            << "no password stays none";
        EXPECT_EQ(rows(catalogueFile(), QStringLiteral("select KULLANICI_ADI, EKLE, SIL, DEGISTIR, INCELE, YONETICI"
                                                       " from KULLANICI order by ID")),
                  rightsBefore);
        EXPECT_EQ(columnOf(catalogueFile(), QStringLiteral("EKLE")), "37 | 5") << "rights keep their type";
        EXPECT_TRUE(hasNameIndex(catalogueFile())) << "the names allow the index";
        EXPECT_EQ(scalar(catalogueFile(), QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME"
                                                         " in ('YEDEK_KAYDI', 'YONETICI_KILIDI', 'KATALOG_SURUMU')"))
                      .toInt(),
                  3);
        EXPECT_EQ(scalar(catalogueFile(), QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'TR_KULLANICI_YONETICI'"))
                      .toInt(),
                  1);
    }
}

// Names that are one in the index's letter case, which an older catalogue could keep: the
// index is left out, the upgrade goes on, and the user window's own check guards the names.
TEST_F(CatalogueSchemaTest, NamesThatClashLeaveTheIndexOut)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    execute(catalogueFile(), QStringLiteral("update KULLANICI set KULLANICI_ADI = 'ALİ' where KULLANICI_ADI = 'veli'"));
    open();
    EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
    EXPECT_FALSE(hasNameIndex(catalogueFile()));
    EXPECT_TRUE(PasswordHash::isHash(storedPassword(catalogueFile(), OldCatalogue::Ali)));
}

// The schema's changes are committed one by one before the passwords are hashed: an upgrade
// cut off after some of them is finished by the next opening, each change done once.
TEST_F(CatalogueSchemaTest, AnUpgradeCutOffHalfWayIsFinishedByTheNextOpening)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    execute(catalogueFile(), QStringLiteral("alter table KULLANICI alter SIFRE type VARCHAR(255)"));
    execute(catalogueFile(), QStringLiteral("create table KATALOG_SURUMU (ID smallint not null, SURUM integer not null,"
                                            " constraint PK_KATALOG_SURUMU primary key (ID),"
                                            " constraint CK_KATALOG_SURUMU_TEK_SATIR check (ID = 1))"));
    execute(catalogueFile(), QStringLiteral("create table YONETICI_KILIDI (ID smallint not null, DEGISIM bigint default 0 not null,"
                                            " constraint PK_YONETICI_KILIDI primary key (ID),"
                                            " constraint CK_YONETICI_KILIDI_TEK_SATIR check (ID = 1))"));
    ASSERT_EQ(versionOf(catalogueFile()), CatalogueSchema::FirstVersion);
    open();
    EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
    EXPECT_EQ(columnOf(catalogueFile(), QStringLiteral("SIFRE")), "37 | 255");
    EXPECT_EQ(scalar(catalogueFile(), QStringLiteral("select count(*) from YONETICI_KILIDI")).toInt(), 1);
    EXPECT_EQ(PasswordHash::verify(OldCatalogue::AliPassword, storedPassword(catalogueFile(), OldCatalogue::Ali)),
              PasswordHash::Match::Yes);
}

// The passwords and the version go in one transaction: when a password cannot be written
// (another program holds the user's row), none is, the catalogue stays at its old version
// and says so; once the row is free the next opening upgrades it.
TEST_F(CatalogueSchemaTest, AFailedUpgradeLeavesEveryPasswordAndTheVersionAsTheyWere)
{
    OldCatalogue::makeOlderInstallation(db.folder(), db.ledgerName());
    Connection other(QStringLiteral("baska"));
    other.setDatabaseName(catalogueFile());
    other.connect();
    Transaction holding(other);
    other.executeImmediate(holding, QStringLiteral("update KULLANICI set EKLE = EKLE where KULLANICI_ADI = 'AYŞE'"));

    expectRefused({catalogueFile(), QStringLiteral("Firma kataloğu (FIRMA.FDB)"), QStringLiteral("yükseltilemedi"),
                   QStringLiteral("sürümü 1"), QStringLiteral("gereken sürüm 2")});
    holding.rollback();
    other.disconnect();
    EXPECT_EQ(versionOf(catalogueFile()), CatalogueSchema::FirstVersion);
    EXPECT_EQ(columnOf(catalogueFile(), QStringLiteral("SIFRE")), "37 | 255") << "the schema's changes came first";
    EXPECT_EQ(storedPassword(catalogueFile(), OldCatalogue::Ali), OldCatalogue::AliPassword)
        << "no password was hashed while another one could not be";

    open();
    EXPECT_EQ(CatalogueSchema::version(module.IBDatabase), CatalogueSchema::CurrentVersion);
    EXPECT_EQ(PasswordHash::verify(OldCatalogue::AysePassword, storedPassword(catalogueFile(), OldCatalogue::Ayse)),
              PasswordHash::Match::Yes);
}

TEST_F(CatalogueSchemaTest, ACatalogueNewerThanTheProgramIsRefusedNamingTheFileAndBothVersions)
{
    execute(catalogueFile(), QStringLiteral("update KATALOG_SURUMU set SURUM = 3"));
    expectRefused({catalogueFile(), QStringLiteral("Firma kataloğu (FIRMA.FDB) bu programdan daha yeni"),
                   QStringLiteral("sürümü 3"), QStringLiteral("en yeni sürüm 2")});
    EXPECT_EQ(versionOf(catalogueFile()), 3) << "a newer catalogue is not touched";
}

} // namespace
