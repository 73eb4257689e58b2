#pragma once

#include <QString>

class Transaction;

// How a user's right (EKLE, SIL, DEGISTIR, INCELE, YONETICI of KULLANICI) is stored and
// read. New catalogues keep rights as BOOLEAN, read as "True" or "False"; an older
// catalogue may keep them as text ("1"/"0", "T"/"F", "true"/"false") or as numbers, and
// they are read and written there as the catalogue keeps them. The database's own rules
// on rights read them the same way (catalogue.sql).
namespace UserRights {

// Whether the right's stored text grants it: "True", "1" or "T" in any letter case,
// blanks around it aside. Null, empty and anything else do not grant.
bool isGranted(const QString &stored);

// The texts a right of the column is written with.
struct StoredForm
{
    QString granted;
    QString refused;
};

// The form the column of KULLANICI already holds: "True"/"False" for a BOOLEAN column
// (whatever is written is converted), "1"/"0" for a number; for text the pair that the
// values stored there already use, the most common value deciding ("TRUE"/"FALSE",
// "t"/"f", "1"/"0" ...), and where nothing is stored yet "True"/"False" when the column
// holds five characters, else "1"/"0".
StoredForm formOf(Transaction &transaction, const QString &column);

} // namespace UserRights
