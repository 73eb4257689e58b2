#include "TFrm_DataModule_Firma.h"

#include "DatabaseFiles.h"
#include "DatabaseSettings.h"

TFrm_DataModule_Firma *Frm_DataModule_Firma = nullptr;

namespace {

const QStringList CompanyColumns = {
    QStringLiteral("ID"), QStringLiteral("FIRMA_KODU"), QStringLiteral("UNVANI"), QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"), QStringLiteral("POSTA_KODU"), QStringLiteral("ILCE"), QStringLiteral("IL"),
    QStringLiteral("TELEFON_1"), QStringLiteral("TELEFON_2"), QStringLiteral("FAKS"), QStringLiteral("GSM"),
    QStringLiteral("VERGI_DAIRESI"), QStringLiteral("VERGI_NO"), QStringLiteral("WEB_ADRESI"),
    QStringLiteral("EMAIL_ADRESI"), QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"),
    QStringLiteral("OZEL_ALAN_3"), QStringLiteral("OZEL_ALAN_4"), QStringLiteral("DATA_YOL"), QStringLiteral("NOTLAR"),
};

const QStringList UserColumns = {
    QStringLiteral("ID"), QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"), QStringLiteral("EKLE"),
    QStringLiteral("SIL"), QStringLiteral("DEGISTIR"), QStringLiteral("INCELE"), QStringLiteral("YONETICI"),
};

// "INSERT INTO T(" the columns ") VALUES(" their parameters ")".
QStringList insertSql(const QString &table, const QStringList &columns)
{
    QStringList lines{QStringLiteral("INSERT INTO %1(").arg(table)};
    for (int i = 0; i < columns.size(); ++i)
        lines.append(QStringLiteral("    %1%2").arg(columns.at(i), i + 1 < columns.size() ? QStringLiteral(",") : QString()));
    lines.append(QStringLiteral(")"));
    lines.append(QStringLiteral("VALUES("));
    for (int i = 0; i < columns.size(); ++i)
        lines.append(QStringLiteral("    :%1%2").arg(columns.at(i), i + 1 < columns.size() ? QStringLiteral(",") : QString()));
    lines.append(QStringLiteral(")"));
    return lines;
}

// "UPDATE T SET" every column but ID "WHERE ID = :OLD_ID".
QStringList updateSql(const QString &table, const QStringList &columns)
{
    QStringList lines{QStringLiteral("UPDATE %1").arg(table), QStringLiteral("SET ")};
    const QStringList set = columns.mid(1);
    for (int i = 0; i < set.size(); ++i)
        lines.append(QStringLiteral("    %1 = :%1%2").arg(set.at(i), i + 1 < set.size() ? QStringLiteral(",") : QString()));
    lines.append(QStringLiteral("WHERE"));
    lines.append(QStringLiteral("    ID = :OLD_ID"));
    return lines;
}

QStringList deleteSql(const QString &table)
{
    return {QStringLiteral("DELETE FROM"), QStringLiteral("    %1").arg(table), QStringLiteral("WHERE"),
            QStringLiteral("    ID = :OLD_ID")};
}

void setUp(DataSet &ds, const QString &select, const QString &table, const QStringList &columns, bool editable)
{
    ds.setSelectSql({select});
    ds.setRefreshSql({select, QStringLiteral("WHERE %1.ID = :OLD_ID").arg(table)});
    ds.setInsertSql(insertSql(table, columns));
    ds.setUpdateSql(updateSql(table, columns));
    ds.setDeleteSql(deleteSql(table));
    if (editable)
        ds.setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_FIRMA_TANIM_ID"));
}

} // namespace

TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject *parent)
    : QObject(parent),
      IBDatabase(QStringLiteral("IBDatabase")),
      IBTransaction(IBDatabase, QStringLiteral("IBTransaction")),
      Tbl_Firma_Tanim(QStringLiteral("Tbl_Firma_Tanim"), IBTransaction, this),
      Tbl_Kullanici(QStringLiteral("Tbl_Kullanici"), IBTransaction, this),
      Tbl_Firmalar(QStringLiteral("Tbl_Firmalar"), IBTransaction, this),
      Tbl_Kullanicilar(QStringLiteral("Tbl_Kullanicilar"), IBTransaction, this)
{
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
    const QString companies = QStringLiteral("SELECT * FROM FIRMA_TANIM");
    const QString users = QStringLiteral("select * from kullanici");
    setUp(Tbl_Firma_Tanim, companies, QStringLiteral("FIRMA_TANIM"), CompanyColumns, true);
    setUp(Tbl_Kullanici, users, QStringLiteral("KULLANICI"), UserColumns, true);
    // The login's read-only twins carry the same statements but start no records.
    setUp(Tbl_Firmalar, companies, QStringLiteral("FIRMA_TANIM"), CompanyColumns, false);
    setUp(Tbl_Kullanicilar, users, QStringLiteral("KULLANICI"), UserColumns, false);
    Frm_DataModule_Firma = this;
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    if (Frm_DataModule_Firma == this)
        Frm_DataModule_Firma = nullptr;
}

void TFrm_DataModule_Firma::applySettings(const DatabaseSettings &settings)
{
    IBDatabase.setUserName(settings.user);
    if (settings.hasPassword)
        IBDatabase.setPassword(settings.password);
    else
        IBDatabase.clearPassword();
}

void TFrm_DataModule_Firma::connectCatalogue(const QString &databaseFolder)
{
    IBDatabase.disconnect();
    IBDatabase.setDatabaseName(DatabaseFiles::catalogueFile(databaseFolder));
    IBDatabase.connect();
}

bool TFrm_DataModule_Firma::hasRight(const QString &flag)
{
    if (!Tbl_Kullanicilar.hasCurrentRecord() || Tbl_Kullanicilar.fieldIndex(flag) < 0)
        return false;
    // Exactly "True": other letter case, digits and nulls do not grant.
    return Tbl_Kullanicilar.field(flag).asString() == QLatin1String("True");
}
