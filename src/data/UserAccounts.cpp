#include "UserAccounts.h"

#include "Connection.h"
#include "DataError.h"
#include "PasswordHash.h"
#include "Query.h"
#include "TFrm_DataModule_Firma.h"
#include "TableOnce.h"
#include "Transaction.h"
#include "UserRights.h"

#include <algorithm>

namespace UserAccounts {
namespace {

// Firebird's code for an exception raised by the database's own code (isc_except).
constexpr qint64 RaisedException = 335544517;

bool anyAdministrator(Transaction &transaction)
{
    Query query(QStringLiteral("Yoneticiler"), transaction);
    query.setSql({QStringLiteral("select YONETICI from KULLANICI")});
    bool found = false;
    for (query.execQuery(); !found && query.hasCurrentRecord() && !query.eof(); query.next())
        found = UserRights::isGranted(query.field(0).asString());
    query.close();
    return found;
}

} // namespace

QList<Account> accounts(TFrm_DataModule_Firma &catalogue)
{
    Query query(QStringLiteral("Kullanicilar"), catalogue.IBTransaction);
    query.setSql({QStringLiteral("select ID, KULLANICI_ADI, YONETICI from KULLANICI")});
    query.execQuery();
    QList<Account> found;
    for (; !query.eof(); query.next())
        found.append({query.field(QStringLiteral("ID")).asInteger(), query.field(QStringLiteral("KULLANICI_ADI")).asString(),
                      UserRights::isGranted(query.field(QStringLiteral("YONETICI")).asString())});
    query.close();
    return found;
}

bool administered(TFrm_DataModule_Firma &catalogue)
{
    const QList<Account> all = accounts(catalogue);
    return std::any_of(all.cbegin(), all.cend(), [](const Account &a) { return a.administrator; });
}

bool isAdministrator(TFrm_DataModule_Firma &catalogue)
{
    return catalogue.hasRight(QStringLiteral("Yonetici"));
}

bool mayAdminister(TFrm_DataModule_Firma &catalogue)
{
    return isAdministrator(catalogue) || !administered(catalogue);
}

void actFor(Connection &catalogue, qint64 userId)
{
    // A context variable of the attachment, not of a transaction: it stays through every
    // commit and rollback until the connection closes.
    Transaction transaction(catalogue, QStringLiteral("OturumKullanicisi"));
    Query query(QStringLiteral("OturumKullanicisi"), transaction);
    query.setSql({QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'NURV_KULLANICI_ID', :ID) from RDB$DATABASE")});
    query.setParam(QStringLiteral("ID"), QString::number(userId));
    query.execQuery();
    query.close();
    transaction.commit();
}

bool passwordMatches(Connection &catalogue, qint64 userId, const QString &password)
{
    Transaction transaction(catalogue, QStringLiteral("SifreDenetimi"));
    Query query(QStringLiteral("SifreDenetimi"), transaction);
    query.setSql({QStringLiteral("select SIFRE from KULLANICI where ID = :ID")});
    query.setParam(QStringLiteral("ID"), userId);
    query.execQuery();
    const QString stored = query.hasCurrentRecord() ? query.field(0).asString() : QString();
    query.close();
    transaction.commit();
    return !password.isEmpty() && PasswordHash::verify(password, stored) != PasswordHash::Match::No;
}

Appointment appointFirstAdministrator(Connection &catalogue, qint64 userId)
{
    Transaction transaction(catalogue, QStringLiteral("YoneticiAtama"));
    try {
        // The row every removal of an administrator writes (catalogue.sql): held from here
        // to the commit, it makes a second appointment at the same moment wait for this
        // one, or fail, and then see the administrator this one made.
        Query claim(QStringLiteral("YoneticiKilidi"), transaction);
        claim.setSql({QStringLiteral("update YONETICI_KILIDI set DEGISIM = DEGISIM + 1 where ID = 1")});
        claim.execQuery();
        if (claim.affectedRecords() == 0) {
            claim.setSql({QStringLiteral("insert into YONETICI_KILIDI (ID, DEGISIM) values (1, 1)")});
            claim.execQuery();
        }
        claim.close();
        if (anyAdministrator(transaction)) {
            transaction.commit();
            return Appointment::AlreadyAdministered;
        }
        Query appoint(QStringLiteral("YoneticiAtama"), transaction);
        appoint.setSql({QStringLiteral("update KULLANICI set YONETICI = :YONETICI where ID = :ID")});
        appoint.setParam(QStringLiteral("YONETICI"), UserRights::formOf(transaction, QStringLiteral("YONETICI")).granted);
        appoint.setParam(QStringLiteral("ID"), userId);
        appoint.execQuery();
        if (appoint.affectedRecords() == 0)
            throw DataError(QStringLiteral("Kullanıcı kaydı bulunamadı; yönetici atanmadı."));
        appoint.close();
        transaction.commit();
        return Appointment::Appointed;
    } catch (...) {
        rollbackQuietly(transaction);
        throw;
    }
}

bool isLastAdministratorRefusal(const DbError &error)
{
    // The exception is the catalogue's own; its number differs from one catalogue to the
    // next, its name does not.
    return error.hasCode(RaisedException) && error.details().contains(QLatin1String("E_YONETICI_KALMALI"));
}

bool isRightsRefusal(const DbError &error)
{
    return error.hasCode(RaisedException) && error.details().contains(QLatin1String("E_YONETICI_DEGIL"));
}

} // namespace UserAccounts
