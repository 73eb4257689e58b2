#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "KeyStore.h"

// The key store on Windows: the registry below HKEY_CURRENT_USER.
class RegistryKeyStore : public KeyStore
{
public:
    bool createKey(const Path &path) override;
    bool hasKey(const Path &path) const override;
    QStringList valueNames(const Path &path) const override;
    void deleteValue(const Path &path, const QString &name) override;
    void deleteKey(const Path &path) override;
};

#endif
