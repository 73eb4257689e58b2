/*
 * Makes a named catalogue user the catalogue's first administrator from the command line. appoint
 * connects to the folder's catalogue and brings its schema up to date. It reads every user once,
 * finding the named one and everyone who already administers. Only when nobody does, it acts for
 * that user and asks UserAccounts to make the appointment. If the appointment still finds an
 * administrator, the users are read again to name them in the refusal.
 */
#include "AdminCommand.h"

#include "CatalogueSchema.h"
#include "Connection.h"
#include "DataError.h"
#include "DatabaseFiles.h"
#include "OpenFailure.h"
#include "Query.h"
#include "Transaction.h"
#include "UserAccounts.h"
#include "UserRights.h"

#include <QStringList>

namespace AdminCommand {
namespace {

struct Users
{
    qint64 id = 0;            // 0: no user of that name
    bool isAdministrator = false;
    // Every administrator's name, in the order read, for the refusal message.
    QStringList administrators;
};

// The first user of the name in the order the login finds it, and who administers.
Users readUsers(Connection &catalogue, const QString &userName)
{
    Users found;
    Transaction transaction(catalogue, QStringLiteral("Kullanicilar"));
    Query query(QStringLiteral("Kullanicilar"), transaction);
    query.setSql({QStringLiteral("select ID, KULLANICI_ADI, YONETICI from KULLANICI")});
    // Every row is read even after the name is found, because the administrator list needs them
    // all. Names are compared exactly, case included, and a repeated name keeps the first id.
    for (query.execQuery(); query.hasCurrentRecord() && !query.eof(); query.next()) {
        const QString name = query.field(1).asString();
        const bool administrator = UserRights::isGranted(query.field(2).asString());
        if (administrator)
            found.administrators << name;
        if (found.id == 0 && name == userName) {
            found.id = query.field(0).asInteger();
            found.isAdministrator = administrator;
        }
    }
    query.close();
    transaction.commit();
    return found;
}

} // namespace

QString appoint(const DatabaseSettings &settings, const QString &userName)
{
    Connection catalogue(QStringLiteral("Katalog"));
    catalogue.useSettings(settings);
    catalogue.setDatabaseName(DatabaseFiles::catalogueFile(settings.folder));
    try {
        catalogue.connect();
    } catch (const DbError &error) {
        // A failure to connect is rethrown as an explained error that names the catalogue file.
        throw explainOpenFailure(error, catalogue.databaseName(), QStringLiteral("Firma kataloğu (FIRMA.FDB)"));
    }
    CatalogueSchema::bringUpToDate(catalogue);

    const Users users = readUsers(catalogue, userName);
    if (users.id == 0)
        throw DataError(QStringLiteral("Firma kataloğunda \"%1\" adında bir kullanıcı yok (ad, girişteki gibi büyük-küçük "
                                       "harf ayrımıyla aranır).")
                            .arg(userName));
    // The user already administers: nothing changes, and a message saying so is returned.
    if (users.isAdministrator)
        return QStringLiteral("%1 zaten firma kataloğunun yöneticisi.").arg(userName);
    const auto administeredBy = [](const QStringList &names) {
        return DataError(QStringLiteral("Firma kataloğunun zaten bir yöneticisi var (%1); yönetici atanmadı. Başka bir "
                                        "kullanıcıyı yönetici, bir yönetici programın \"Kullanıcı Tanımları\" "
                                        "penceresinden yapar.")
                             .arg(names.join(QStringLiteral(", "))));
    };
    if (!users.administrators.isEmpty())
        throw administeredBy(users.administrators);
    // The user takes the role as in the user window: the catalogue lets a user make only
    // themselves its first administrator, whichever database user the folder's settings name.
    UserAccounts::actFor(catalogue, users.id);
    // AlreadyAdministered means an administrator exists despite the earlier read, so the users are
    // read again to name who it is.
    if (UserAccounts::appointFirstAdministrator(catalogue, users.id) == UserAccounts::Appointment::AlreadyAdministered)
        throw administeredBy(readUsers(catalogue, userName).administrators);
    catalogue.disconnect();
    return QStringLiteral("%1 artık firma kataloğunun yöneticisi.").arg(userName);
}

} // namespace AdminCommand
