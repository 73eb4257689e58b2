#pragma once

#include <QString>

// The connection parameters the Firebird access layer of the Windows program keeps for
// each alias name of a connection. A connection given an alias name takes the stored
// parameters over its own, so the program removes its two aliases at every start.
class StoredAliases
{
public:
    virtual ~StoredAliases() = default;

    // Removes the alias's values and its key; an alias that is not stored is skipped
    // quietly. Failures are quiet too: the start goes on either way.
    virtual void removeStoredAlias(const QString &aliasName) = 0;
};
