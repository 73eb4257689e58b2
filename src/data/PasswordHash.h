#pragma once

#include <QString>

// User passwords are kept in the catalogue as argon2id hashes in their standard encoded
// form ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), never in the clear.
namespace PasswordHash {

enum class Match {
    No,
    Yes,
    // Correct, but the stored value is a clear password written by the older program (or a
    // hash with weaker settings): the caller replaces it with hash() at once.
    YesNeedsNewHash,
};

// Throws DataError when the hashing library fails (out of memory).
QString hash(const QString &password);
Match verify(const QString &typed, const QString &stored);
bool isHash(const QString &stored);

} // namespace PasswordHash
