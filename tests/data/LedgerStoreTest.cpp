// The ledger store of a database folder, the same cases against a local folder (the
// embedded engine) and against the same folder through a Firebird server: making a ledger
// from the template, telling whether it exists and is in use, removing it, backing it up,
// restoring a backup into a new ledger and switching a company to it.

#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "ExpectFailure.h"
#include "LedgerContents.h"
#include "LedgerStore.h"
#include "RestoredLedger.h"
#include "StoreKinds.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

const QDateTime Moment(QDate(2023, 3, 15), QTime(9, 5, 7));
const QString Ledger = QStringLiteral("2023_09_05_07");

template <typename Kind>
class LedgerStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const QString why = Kind::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // The server writes its backups into "Yedek", which it cannot make.
        QDir().mkpath(LedgerBackup::folder(db.folder()));
        Kind::prepare(db.folder());
        settings = Kind::settingsFor(db.folder());
        store = LedgerStore::forFolder(settings);
    }

    // The ledger's file as it lies on the disk.
    QString onDisk(const QString &baseName) const { return QDir(db.folder()).filePath(baseName + QStringLiteral(".FDB")); }
    QStringList ledgerFiles() const { return QDir(db.folder()).entryList({QStringLiteral("*.FDB")}, QDir::Files, QDir::Name); }

    // A connection through the store's settings, as another user of the ledger.
    std::unique_ptr<Connection> attach(const QString &baseName) const
    {
        auto connection = std::make_unique<Connection>(QStringLiteral("baska"));
        connection->useSettings(settings);
        connection->setDatabaseName(store->ledgerFile(baseName));
        connection->connect();
        return connection;
    }
    void execute(const QString &baseName, const QString &sql) const
    {
        std::unique_ptr<Connection> connection = attach(baseName);
        Transaction transaction(*connection);
        connection->executeImmediate(transaction, sql);
        transaction.commit();
        connection->disconnect();
    }
    QVariant scalarIn(const QString &baseName, const QString &sql) const { return scalar(settings, store->ledgerFile(baseName), sql); }

    TestDatabase db;
    DatabaseSettings settings;
    std::unique_ptr<LedgerStore> store;
};

TYPED_TEST_SUITE(LedgerStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(LedgerStoreTest, MadeFromTheTemplateNamedAfterTheMomentNeverReplacing)
{
    const QStringList before = this->ledgerFiles();
    ASSERT_EQ(this->store->create(Moment), Ledger);
    ASSERT_EQ(this->store->create(Moment), Ledger + QStringLiteral("_2")) << "a name that is taken is not taken again";
    QStringList expected = before;
    expected << Ledger + QStringLiteral(".FDB") << Ledger + QStringLiteral("_2.FDB");
    expected.sort();
    EXPECT_EQ(this->ledgerFiles(), expected) << "the ledgers and nothing else";
    EXPECT_TRUE(this->store->exists(Ledger));
    EXPECT_EQ(this->store->ledgerFile(Ledger), DatabaseFiles::join(this->settings.folder, Ledger + QStringLiteral(".FDB")));
    EXPECT_EQ(this->scalarIn(Ledger, QStringLiteral("select count(*) from TBL_HARCAMA")).toInt(), 0);
    EXPECT_EQ(this->scalarIn(Ledger, QStringLiteral("select SURUM from SEMA_SURUMU")),
              this->scalarIn(this->db.ledgerName(), QStringLiteral("select SURUM from SEMA_SURUMU")));
}

// A file of the ledger's name that is no database (or none the engine can open) is not a
// free name: the new ledger takes the next one, and the file stays as it was.
TYPED_TEST(LedgerStoreTest, AFileThatIsNoDatabaseKeepsItsName)
{
    const QString junk = this->onDisk(Ledger);
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    TypeParam::prepare(this->db.folder());
    EXPECT_EQ(this->store->create(Moment), Ledger + QStringLiteral("_2"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(8192, 'x'));
}

// The store of the kind, with another user's database made under the first name it is
// told is free, in the moment after it was told so: two workstations choosing a name in
// the same second.
template <typename Store>
class Interloped : public Store
{
public:
    Interloped(DatabaseSettings settings, QString name)
        : Store(std::move(settings)), m_name(std::move(name))
    {
    }
    // Whether the other's database was made.
    mutable bool m_made = false;

protected:
    bool nameTaken(const QString &baseName) const override
    {
        const bool taken = Store::nameTaken(baseName);
        if (!taken && baseName == m_name && !m_made) {
            m_made = true;
            Connection other(QStringLiteral("baska"));
            other.useSettings(this->settings());
            other.setDatabaseName(this->ledgerFile(baseName));
            other.createDatabase();
            Transaction transaction(other);
            other.executeImmediate(transaction, QStringLiteral("create table BASKASININ (ID integer)"));
            transaction.commit();
            other.disconnect();
        }
        return taken;
    }

private:
    QString m_name;
};

// Whatever a new ledger's making or a restore goes through, another's database that took
// the name it chose stays untouched: the ledger takes the next name, and a restore that
// fails removes only what it made.
TYPED_TEST(LedgerStoreTest, ADatabaseThatTookTheChosenNameIsLeftAlone)
{
    QDir().mkpath(LedgerBackup::folder(this->db.folder()));
    const QString garbage = QDir(LedgerBackup::folder(this->db.folder())).filePath(QStringLiteral("bozuk.fbk"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    TypeParam::prepare(this->db.folder());

    struct Case {
        const char *name;
        QString chosen;                                      // the first free name, then the other's
        std::function<QString(const LedgerStore &)> make;   // the new ledger's name; empty when it failed
    };
    const Case cases[] = {
        {"a new ledger", Ledger, [&](const LedgerStore &store) { return store.create(Moment); }},
        {"a restore that fails", Ledger + QStringLiteral("_3"),
         [&](const LedgerStore &store) {
             expectFailure([&] { store.restore(garbage, Moment); }, QStringLiteral("Seçilen dosya geçerli bir Firebird yedeği değil."));
             return QString();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Interloped<typename TypeParam::Store> store(this->settings, c.chosen);
        const QStringList before = everyFile(this->db.folder());
        const QString made = c.make(store);
        ASSERT_TRUE(store.m_made) << "the other's database was made";
        EXPECT_EQ(scalar(this->settings, this->store->ledgerFile(c.chosen), QStringLiteral("select count(*) from BASKASININ")).toInt(), 0)
            << "the other's database is whole";
        QStringList expected = before;
        expected << this->onDisk(c.chosen);
        if (!made.isEmpty()) {
            EXPECT_NE(made, c.chosen);
            expected << this->onDisk(made);
        }
        expected.sort();
        EXPECT_EQ(everyFile(this->db.folder()), expected) << "nothing else made, nothing removed";
    }
}

TYPED_TEST(LedgerStoreTest, NoTemplateIsNamedAndLeavesNothing)
{
    ASSERT_TRUE(QFile::remove(DatabaseFiles::templateFile(this->db.folder())));
    const QStringList before = everyFile(this->db.folder());
    expectFailure([&] { this->store->create(Moment); },
                  TypeParam::onServer ? QStringLiteral("Sunucudaki boş veri tabanı şablonu okunamadı")
                                      : QStringLiteral("Boş veri tabanı şablonu bulunamadı"));
    EXPECT_EQ(everyFile(this->db.folder()), before);
}

TYPED_TEST(LedgerStoreTest, InUseWhileAnotherUserHasItOpen)
{
    EXPECT_FALSE(this->store->inUse(this->db.ledgerName()));
    EXPECT_FALSE(this->store->inUse(QStringLiteral("yok"))) << "a missing ledger is free";
    EXPECT_FALSE(this->store->exists(QStringLiteral("yok")));
    EXPECT_TRUE(this->store->exists(this->db.ledgerName()));
    {
        const std::unique_ptr<Connection> other = this->attach(this->db.ledgerName());
        EXPECT_TRUE(this->store->inUse(this->db.ledgerName()));
    }
    EXPECT_FALSE(this->store->inUse(this->db.ledgerName()));
}

TYPED_TEST(LedgerStoreTest, RecordsAreCountedForTheQuestionBeforeADeletion)
{
    for (int id = 1; id <= 3; ++id)
        this->execute(this->db.ledgerName(), QStringLiteral("insert into TBL_HARCAMA (ID, ACIKLAMA) values (%1, 'Gider')").arg(id));
    this->execute(this->db.ledgerName(), QStringLiteral("insert into TBL_TAHSILAT (ID, ACIKLAMA) values (1, 'Gelir')"));
    const LedgerStore::RecordCounts counts = this->store->recordCounts(this->db.ledgerName());
    EXPECT_EQ(counts.expenses, 3);
    EXPECT_EQ(counts.collections, 1);
    expectFailure([&] { this->store->recordCounts(QStringLiteral("yok")); }, QStringLiteral("Firmanın veri tabanı açılamadı"));
}

TYPED_TEST(LedgerStoreTest, RemoveTakesTheLedgerAndAMissingOneIsNothingToRemove)
{
    this->store->remove(this->db.ledgerName());
    EXPECT_FALSE(QFile::exists(this->db.ledgerFile()));
    EXPECT_FALSE(this->store->exists(this->db.ledgerName()));
    EXPECT_NO_THROW(this->store->remove(this->db.ledgerName())) << "nothing left to remove";
    EXPECT_FALSE(this->store->inUse(this->db.ledgerName()));
    EXPECT_TRUE(QFile::exists(this->db.catalogueFile()));
}

TYPED_TEST(LedgerStoreTest, NamesThatAreNotPlainFileNamesLeadToNothing)
{
    for (const QString &name : {QStringLiteral("../FIRMA"), QStringLiteral("Bos_Data/DATA"), QStringLiteral(".."),
                                QStringLiteral("C:\\FIRMA"), QStringLiteral("")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(this->store->remove(name), DataError);
        EXPECT_THROW(this->store->inUse(name), DataError);
        EXPECT_THROW(this->store->exists(name), DataError);
        EXPECT_THROW(this->store->ledgerFile(name), DataError);
    }
    EXPECT_TRUE(QFile::exists(this->db.catalogueFile()));
    EXPECT_TRUE(QFile::exists(DatabaseFiles::templateFile(this->db.folder())));
}

TYPED_TEST(LedgerStoreTest, TheOpenLedgerIsKnownByItsDatabaseName)
{
    const std::unique_ptr<Connection> open = this->attach(this->db.ledgerName());
    EXPECT_TRUE(this->store->isLedger(open->databaseName(), this->db.ledgerName()));
    EXPECT_FALSE(this->store->isLedger(open->databaseName(), QStringLiteral("BASKA")));
    EXPECT_FALSE(this->store->isLedger(DatabaseFiles::catalogueFile(this->settings.folder), this->db.ledgerName()));
}

// A backup comes back into a new ledger with every record as it was; the company is then
// switched to it, but not while another user has the old ledger open, and the old ledger
// is kept.
TYPED_TEST(LedgerStoreTest, ABackupRestoresIntoANewLedgerThatTheCompanySwitchesTo)
{
    this->execute(this->db.ledgerName(), QStringLiteral("insert into TBL_ODEME_ARACI (ID, ODEME_ARACI) values (1, 'Havale')"));
    const QString backup = this->store->backUp(QStringLiteral("DEMO"), this->db.ledgerName(), Moment);
    const QList<LedgerBackup::Backup> listed = this->store->backups(QStringLiteral("DEMO"));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().file, backup);
    EXPECT_EQ(listed.first().at, Moment);
    EXPECT_TRUE(this->store->backups(QStringLiteral("BASKA")).isEmpty());

    const QDateTime later = Moment.addDays(1);
    std::unique_ptr<RestoredLedger> restoring = this->store->restore(backup, later);
    EXPECT_EQ(restoring->record().companyCode, QStringLiteral("DEMO"));
    EXPECT_EQ(restoring->record().at, Moment);
    EXPECT_EQ(restoring->arrived().value(QStringLiteral("TBL_ODEME_ARACI")), 1);
    const QString restored = restoring->adopt();
    restoring.reset();
    EXPECT_NE(restored, this->db.ledgerName());
    EXPECT_EQ(contentsOf(this->store->ledgerFile(restored), this->settings),
              contentsOf(this->store->ledgerFile(this->db.ledgerName()), this->settings));

    const int id = scalar(this->settings, DatabaseFiles::catalogueFile(this->settings.folder),
                          QStringLiteral("select ID from FIRMA_TANIM where FIRMA_KODU = 'DEMO'"))
                       .toInt();
    const auto dataYol = [&] {
        return scalar(this->settings, DatabaseFiles::catalogueFile(this->settings.folder),
                      QStringLiteral("select DATA_YOL from FIRMA_TANIM where ID = %1").arg(id))
            .toString();
    };
    Connection catalogue(QStringLiteral("katalog"));
    catalogue.useSettings(this->settings);
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(this->settings.folder));
    catalogue.connect();
    {
        const std::unique_ptr<Connection> other = this->attach(this->db.ledgerName());
        expectFailure([&] { this->store->switchLedger(catalogue, id, this->db.ledgerName(), restored, later); },
                      QStringLiteral("başka bir programda ya da kullanıcıda açık"));
        EXPECT_EQ(dataYol(), this->db.ledgerName());
    }
    const QString kept = this->store->switchLedger(catalogue, id, this->db.ledgerName(), restored, later);
    catalogue.disconnect();
    EXPECT_EQ(dataYol(), restored);
    if (TypeParam::onServer) {
        EXPECT_EQ(kept, this->db.ledgerName()) << "a server's ledger stays as it is";
    } else {
        EXPECT_EQ(kept, this->db.ledgerName() + QStringLiteral("_eski_20230316_090507"));
        EXPECT_FALSE(QFile::exists(this->db.ledgerFile()));
    }
    EXPECT_TRUE(QFile::exists(this->onDisk(kept)));
    EXPECT_EQ(this->scalarIn(kept, QStringLiteral("select ODEME_ARACI from TBL_ODEME_ARACI")).toString(), QStringLiteral("Havale"));
}

// A restored ledger the user does not want goes, and so does one that fails its checks.
TYPED_TEST(LedgerStoreTest, ARestoreDiscardedOrRefusedLeavesNothing)
{
    const QString backup = this->store->backUp(QStringLiteral("DEMO"), this->db.ledgerName(), Moment);
    const QStringList before = everyFile(this->db.folder());
    this->store->restore(backup, Moment)->discard();
    EXPECT_EQ(everyFile(this->db.folder()), before);
    {
        const std::unique_ptr<RestoredLedger> unanswered = this->store->restore(backup, Moment);
        EXPECT_NE(everyFile(this->db.folder()), before);
    }
    EXPECT_EQ(everyFile(this->db.folder()), before) << "neither adopted nor discarded";

    // The catalogue is a Firebird database of the program, but no ledger.
    const QString catalogueBackup = this->store->backUp(QStringLiteral("K"), QStringLiteral("FIRMA"), Moment);
    const QStringList withIt = everyFile(this->db.folder());
    expectFailure([&] { this->store->restore(catalogueBackup, Moment); }, QStringLiteral("bu programın bir firma veri tabanı değil"));
    const QString garbage = QDir(LedgerBackup::folder(this->db.folder())).filePath(QStringLiteral("bozuk.fbk"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    TypeParam::prepare(this->db.folder());
    const QStringList withGarbage = everyFile(this->db.folder());
    expectFailure([&] { this->store->restore(garbage, Moment); }, QStringLiteral("Seçilen dosya geçerli bir Firebird yedeği değil."));
    EXPECT_EQ(everyFile(this->db.folder()), withGarbage);
    EXPECT_EQ(withGarbage.size(), withIt.size() + 1);
}

} // namespace
