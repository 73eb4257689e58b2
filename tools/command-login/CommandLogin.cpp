/*
 * Logs a command-line tool into a company's ledger. It builds the database settings from an
 * optional ini file and a folder override, and points both data modules at them. It then opens the
 * catalogue, finds the company row and the user row, reads and checks the password, and only then
 * opens the ledger named by the company's row. Each failing step throws AppError, so nothing after
 * it runs.
 */
#include "CommandLogin.h"

#include "AppError.h"
#include "DatabaseSettings.h"
#include "PasswordHash.h"
#include "SecretInput.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"

CommandLogin::LoggedIn CommandLogin::logIn(const Request &request, TFrm_DataModule_Firma &catalogue, TFrm_DataModule &ledger)
{
    DatabaseSettings settings;
    // The ini is read first so that --folder, applied next, wins over its folder.
    if (!request.iniPath.isEmpty())
        settings = readRequiredDatabaseSettings(request.iniPath);
    if (!request.folder.isEmpty())
        settings.folder = request.folder;
    // With no folder from either source the tool stops before any database is touched.
    if (settings.folder.isEmpty())
        throw AppError(QStringLiteral("Veri tabanı klasörü belirtilmedi: --folder ya da --ini verin."));
    catalogue.applySettings(settings);
    ledger.applySettings(settings);
    catalogue.connectCatalogue(settings.folder);

    DataSet &companies = catalogue.Tbl_Firmalar;
    DataSet &users = catalogue.Tbl_Kullanicilar;
    companies.open();
    users.open();
    // An empty code is refused before locate is tried; locate leaves the table on the found row,
    // whose fields are read further down.
    if (request.company.isEmpty() || !companies.locate(QStringLiteral("FIRMA_KODU"), request.company))
        throw AppError(QStringLiteral("Firma bulunamadı: %1").arg(request.company));
    if (request.user.isEmpty() || !users.locate(QStringLiteral("KULLANICI_ADI"), request.user))
        throw AppError(QStringLiteral("Yanlış Kullanıcı Adı: %1").arg(request.user));

    const std::optional<QString> password =
        SecretInput::read(QStringLiteral("%1 kullanıcısının şifresi: ").arg(request.user), request.passwordFromPipe);
    // Both an unreadable input (no value) and an empty line are refused.
    if (!password || password->isEmpty())
        throw AppError(QStringLiteral("Kullanıcının şifresi okunamadı. Uçbirimden çalıştırın ya da şifreyi "
                                      "--password-stdin ile standart girdiden verin."));
    // Only a clear No fails, so any other Match result lets the login through.
    if (PasswordHash::verify(*password, users.field(QStringLiteral("SIFRE")).asString()) == PasswordHash::Match::No)
        throw AppError(QStringLiteral("Yanlış Şifre"));
    catalogue.actForCurrentUser();

    LoggedIn loggedIn{settings.folder, companies.field(QStringLiteral("FIRMA_KODU")).asString(),
                      companies.field(QStringLiteral("UNVANI")).asString().trimmed(),
                      companies.field(QStringLiteral("DATA_YOL")).asString(),
                      users.field(QStringLiteral("KULLANICI_ADI")).asString()};
    // The ledger's name is the DATA_YOL of the company row found above.
    ledger.connectLedger(settings.folder, loggedIn.ledgerName);
    return loggedIn;
}
