#pragma once

#include <QList>
#include <QString>

class TFrm_DataModule_Firma;

// What the user accounts window asks of the catalogue besides its dataset: the users as
// the catalogue's transaction sees them, so that rows posted or deleted there and not yet
// committed count, and so do users other programs have committed meanwhile.
namespace UserAccounts {

struct Account
{
    qint64 id = 0;
    QString name;                 // empty for a row not named yet
    bool administrator = false;   // YONETICI reads exactly "True", as every right
};

QList<Account> accounts(TFrm_DataModule_Firma &catalogue);

// Whether the catalogue names an administrator at all. One kept before rights were
// administered names none, and there every user keeps the freedom they always had.
bool administered(TFrm_DataModule_Firma &catalogue);

// Whether the current user may do what is an administrator's business: they are one, or
// the catalogue names none.
bool mayAdminister(TFrm_DataModule_Firma &catalogue);

} // namespace UserAccounts
