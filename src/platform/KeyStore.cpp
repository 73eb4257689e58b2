/*
 * Chooses the registry store on Windows and the per-user settings file elsewhere; the caller owns
 * it.
 */
#include "KeyStore.h"

#ifdef Q_OS_WIN
#include "RegistryKeyStore.h"
#else
#include "FileKeyStore.h"
#endif

std::unique_ptr<KeyStore> KeyStore::forCurrentUser()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryKeyStore>();
#else
    return std::make_unique<FileKeyStore>(FileKeyStore::userFilePath());
#endif
}
