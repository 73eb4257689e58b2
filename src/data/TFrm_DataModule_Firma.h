#pragma once

#include "Connection.h"
#include "DataSet.h"
#include "Transaction.h"

#include <QObject>

struct DatabaseSettings;

// The catalogue module: the connection to FIRMA.FDB, its one transaction and the four
// datasets of the companies and users. The current user is the row of Tbl_Kullanicilar
// on which the login stopped; it is not moved or re-read for the rest of the run.
class TFrm_DataModule_Firma : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject *parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    Connection IBDatabase;
    Transaction IBTransaction;
    DataSet Tbl_Firma_Tanim;
    DataSet Tbl_Kullanici;
    DataSet Tbl_Firmalar;
    DataSet Tbl_Kullanicilar;

    // The user name and password of the connection come from Db_Ayar.ini.
    void applySettings(const DatabaseSettings &settings);
    // Closes the catalogue connection and opens FIRMA.FDB of the database folder, brought
    // up to date first when it is of an older version (CatalogueSchema).
    void connectCatalogue(const QString &databaseFolder);

    // Makes the row of Tbl_Kullanicilar on which the login stopped the current user for the
    // catalogue too: the database lets only an administrator change a right and learns
    // from the connection who is at work (UserAccounts::actFor).
    void actForCurrentUser();

    // The rights check: true exactly when the current user's flag ("Ekle", "Degistir",
    // "Sil", "Yonetici") grants the right (UserRights::isGranted: "True", "1" or "T" in
    // any letter case). The refusal message belongs to the windows.
    bool hasRight(const QString &flag);
};

extern TFrm_DataModule_Firma *Frm_DataModule_Firma;
