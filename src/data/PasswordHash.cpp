/*
 * Turns passwords into argon2id strings with libsodium and checks typed passwords against what the
 * catalogue stores. isHash() decides the path verify() takes: a stored clear password is compared
 * as text, while a stored hash goes to libsodium. Both hash() and verify() call initialise()
 * first, since libsodium must be set up before its other calls.
 */
#include "PasswordHash.h"

#include "DataError.h"

#include <sodium.h>

namespace PasswordHash {
namespace {

// At least the OWASP minimum for argon2id: 19 MiB of memory and two passes.
constexpr unsigned long long OpsLimit = 2;
constexpr size_t MemLimit = 19u * 1024u * 1024u;

void initialise()
{
    // The static runs sodium_init once, on the first call; its result is kept, so after a failed
    // start every later call throws again.
    static const int rc = sodium_init();
    if (rc < 0)
        throw DataError(QStringLiteral("Şifreleme kitaplığı başlatılamadı."), QStringLiteral("sodium_init başarısız oldu."));
}

} // namespace

bool isHash(const QString &stored)
{
    // Argon2i strings also count as hashes, so they reach the libsodium check rather than the
    // clear-text comparison.
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

QString hash(const QString &password)
{
    initialise();
    const QByteArray bytes = password.toUtf8();
    // The salt is drawn by libsodium, so two hashes of the same password differ; the buffer holds
    // the NUL-terminated encoded string.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw DataError(QStringLiteral("Şifre saklanmak üzere hazırlanamadı (bellek yetersiz)."),
                        QStringLiteral("crypto_pwhash_str_alg başarısız oldu."));
    // The encoded string is plain ASCII, so Latin-1 reads it unchanged.
    return QString::fromLatin1(out);
}

Match verify(const QString &typed, const QString &stored)
{
    // An empty stored value never matches, not even an empty typed password; stored "abc" with
    // typed "abc" gives YesNeedsNewHash.
    if (!isHash(stored)) {
        // A clear password written by the older program: compared exactly, then re-hashed.
        return (!stored.isEmpty() && typed == stored) ? Match::YesNeedsNewHash : Match::No;
    }
    initialise();
    const QByteArray hashText = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    if (crypto_pwhash_str_verify(hashText.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) != 0)
        return Match::No;
    // Only zero means the hash was made with these OpsLimit and MemLimit; any other answer, an
    // error included, asks for a new hash.
    return crypto_pwhash_str_needs_rehash(hashText.constData(), OpsLimit, MemLimit) == 0 ? Match::Yes
                                                                                        : Match::YesNeedsNewHash;
}

} // namespace PasswordHash
