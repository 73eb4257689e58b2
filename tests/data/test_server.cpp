// The same modules reaching a ledger through a Firebird server instead of the embedded
// engine: only the database folder's text changes. Needs the server that
// tools/test-server.sh starts; skipped without it.

#include "DataError.h"
#include "DatabaseFiles.h"
#include "DatabaseSettings.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The server runs as its own user: let it into the test's folder.
void openToServer(const QString &folder)
{
    const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::WriteGroup
                   | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QFile::setPermissions(folder, all);
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            openToServer(f.filePath());
        else
            QFile::setPermissions(f.filePath(), all & ~(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    }
}

} // namespace

TEST(Server, LoginAndLedgerWorkThroughAServerPrefix)
{
    const QString host = qEnvironmentVariable("NURV_TEST_SERVER");
    if (host.isEmpty())
        GTEST_SKIP() << "no Firebird test server (tools/test-server.sh)";
    TestDatabase db;
    openToServer(db.folder());
    const DatabaseSettings settings{host + u':' + db.folder(), QStringLiteral("SYSDBA"),
                                    qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    ASSERT_TRUE(DatabaseFiles::isServerPath(settings.folder));

    TFrm_DataModule_Firma catalogue;
    catalogue.applySettings(settings);
    catalogue.connectCatalogue(settings.folder);
    catalogue.Tbl_Firmalar.open();
    ASSERT_TRUE(catalogue.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("DEMO")));

    TFrm_DataModule ledger;
    ledger.applySettings(settings);
    ledger.connectLedger(settings.folder, catalogue.Tbl_Firmalar.field(QStringLiteral("DATA_YOL")).asString());
    DataSet &card = ledger.Tbl_HarcamaKarti;
    card.setSelectSql({QStringLiteral("Select * from TBL_HARCAMA ")});
    card.open();
    card.insert();
    card.field(QStringLiteral("TARIH")).setValue(QDate(2025, 4, 30));
    card.field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Sunucu üzerinden kayıt"));
    card.field(QStringLiteral("HARCAMA")).setAsString(QStringLiteral("12,34"));
    card.post();
    EXPECT_EQ(card.field(QStringLiteral("VAY")).asInteger(), 4);
    ledger.Transaction.commitRetaining();
    ledger.Tbl_Harcama_Listesi.open();
    EXPECT_EQ(ledger.Tbl_Harcama_Listesi.recordCount(), 1);
    EXPECT_EQ(ledger.Tbl_Harcama_Listesi.field(QStringLiteral("ACIKLAMA")).asString(), QStringLiteral("Sunucu üzerinden kayıt"));
    ledger.Database.disconnect();
    catalogue.IBDatabase.disconnect();

    // A wrong server password is refused in plain Turkish.
    TFrm_DataModule_Firma refused;
    refused.applySettings({settings.folder, QStringLiteral("SYSDBA"), QStringLiteral("yanlış"), true});
    try {
        refused.connectCatalogue(settings.folder);
        FAIL() << "a wrong password must not connect";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.hasCode(GdsCode::LoginFailed)) << e.details().toStdString();
        // The catalogue and its path are named first, then what the server said.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Firma kataloğu"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\nVeri tabanı kullanıcı adı veya şifresi kabul edilmedi.")))
            << e.message().toStdString();
    }
}
