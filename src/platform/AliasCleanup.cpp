#include "AliasCleanup.h"

#include "KeyStore.h"

AliasCleanup::AliasCleanup(KeyStore &store)
    : m_store(store)
{
}

void AliasCleanup::removeStoredAlias(const QString &aliasName)
{
    if (aliasName.isEmpty() || aliasName.contains(QLatin1Char('\\')))
        return;
    const KeyStore::Path aliases{QStringLiteral("Software"), QStringLiteral("FIBC_Software"), QStringLiteral("Aliases")};
    const KeyStore::Path alias = aliases + KeyStore::Path{aliasName};
    if (!m_store.createKey(aliases) || !m_store.hasKey(alias))
        return;
    const QStringList names = m_store.valueNames(alias);
    for (const QString &name : names)
        m_store.deleteValue(alias, name);
    // The Windows program deletes the key from "Aliases" opened afresh; where that fails
    // the alias stays behind, empty, which a connection reads as no stored parameters.
    if (m_store.createKey(aliases))
        m_store.deleteKey(alias);
}
