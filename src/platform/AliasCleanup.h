#pragma once

#include "StoredAliases.h"

class KeyStore;

// Removes a stored alias from Software\FIBC_Software\Aliases of a key store, in the steps
// the Windows program takes in the registry: the keys down to "Aliases" are created when
// missing, the alias's values are deleted one by one, then its key.
class AliasCleanup : public StoredAliases
{
public:
    explicit AliasCleanup(KeyStore &store);

    // An empty name, or one holding '\', would name "Aliases" itself or a key beyond the
    // alias: such a name removes nothing.
    void removeStoredAlias(const QString &aliasName) override;

private:
    KeyStore &m_store;
};
