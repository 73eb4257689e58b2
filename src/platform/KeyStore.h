#pragma once

#include <QStringList>

#include <memory>

// A tree of keys holding named values, below the current user's root: the registry's
// HKEY_CURRENT_USER on Windows, a settings file elsewhere. A key is named by its path of
// key names from the root. Key and value names match without regard to case, as in the
// registry.
class KeyStore
{
public:
    using Path = QStringList;

    virtual ~KeyStore() = default;

    // Opens the key, creating it and the keys above it where missing; false when the key
    // can be neither opened nor created.
    virtual bool createKey(const Path &path) = 0;
    // Opens the key without creating it: whether it is there.
    virtual bool hasKey(const Path &path) const = 0;
    virtual QStringList valueNames(const Path &path) const = 0;
    virtual void deleteValue(const Path &path, const QString &name) = 0;
    // Deletes the key with its values and every key below it.
    virtual void deleteKey(const Path &path) = 0;

    // The store of the user running the program.
    static std::unique_ptr<KeyStore> forCurrentUser();
};
