#pragma once

#include <QList>
#include <QString>

class Connection;
class DbError;
class TFrm_DataModule_Firma;

// What the user accounts window asks of the catalogue besides its dataset: the users as
// the catalogue's transaction sees them, so that rows posted or deleted there and not yet
// committed count, and so do users other programs have committed meanwhile.
namespace UserAccounts {

struct Account
{
    qint64 id = 0;
    QString name;                 // empty for a row not named yet
    bool administrator = false;   // YONETICI as every right reads (UserRights)
};

QList<Account> accounts(TFrm_DataModule_Firma &catalogue);

// Whether the catalogue names an administrator at all. One kept before rights were
// administered may name none.
bool administered(TFrm_DataModule_Firma &catalogue);

// Whether the current user is an administrator.
bool isAdministrator(TFrm_DataModule_Firma &catalogue);

// Whether the current user may do what is an administrator's business beyond the user
// accounts ("Firma Sil", "Yedekten Geri Yükle…"): they are one, or the catalogue names
// none, where every user keeps the freedom they always had.
bool mayAdminister(TFrm_DataModule_Firma &catalogue);

// Tells the catalogue, for the rest of the connection, which of its users works through it:
// the database lets only an administrator change a right, and learns who is at work from
// this (catalogue.sql). The program says it right after the login has checked the
// password; harcama-setup --admin says it for the user it appoints.
void actFor(Connection &catalogue, qint64 userId);

// Whether the password is the one the catalogue keeps for the user now.
bool passwordMatches(Connection &catalogue, qint64 userId, const QString &password);

enum class Appointment {
    Appointed,
    // Another user became the administrator first; nothing was changed.
    AlreadyAdministered,
};

// Makes the user the catalogue's first administrator, in a transaction of its own, unless
// the catalogue has one by then. The connection acts for that user (actFor), as the
// catalogue lets a user appoint only themselves. The right is written in the form its column holds. Two
// programs appointing at the same moment do not both succeed: the second waits for the
// first (or, not waiting, fails with a lock conflict) and then finds an administrator.
Appointment appointFirstAdministrator(Connection &catalogue, qint64 userId);

// The catalogue's own rule refused a write: it would have left no administrator.
bool isLastAdministratorRefusal(const DbError &error);
inline const QString LastAdministratorText = QStringLiteral("En az bir yönetici kalmalıdır.");

// The catalogue's own rule refused a write: it changes a right, and the user at work (as
// actFor told it) is no administrator.
bool isRightsRefusal(const DbError &error);

} // namespace UserAccounts
