/*
 * A keychain in memory for tests. Each call is recorded first, even while the fake is unavailable,
 * and is then answered from the map or refused.
 */
#include "FakeKeychain.h"

FakeKeychain::FakeKeychain(bool available)
    : m_available(available), m_installed(*this)
{
}

Keychain::Reading FakeKeychain::read(const QString &key)
{
    m_calls << QStringLiteral("read ") + key;
    if (!m_available)
        return {};
    const auto found = m_entries.constFind(key);
    // A missing key answers NotFound, while an unavailable fake returns the default Reading, which
    // is Unavailable.
    if (found == m_entries.cend())
        return {Outcome::NotFound, {}};
    return {Outcome::Done, *found};
}

Keychain::Outcome FakeKeychain::write(const QString &key, const QString &secret)
{
    m_calls << QStringLiteral("write ") + key;
    if (!m_available)
        return Outcome::Unavailable;
    m_entries.insert(key, secret);
    return Outcome::Done;
}

Keychain::Outcome FakeKeychain::remove(const QString &key)
{
    m_calls << QStringLiteral("remove ") + key;
    if (!m_available)
        return Outcome::Unavailable;
    m_entries.remove(key);
    return Outcome::Done;
}
