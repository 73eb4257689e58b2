#pragma once

#include "KeyStore.h"
#include "KeyTree.h"

#include <optional>

// The key store where there is no registry: one file in the user's configuration folder,
// read afresh for every call and replaced whole (through a temporary beside it) only when
// a call changes it. Nothing else on the disk is touched but the file's folder, made
// when missing.
class FileKeyStore : public KeyStore
{
public:
    explicit FileKeyStore(const QString &filePath);

    // <configuration folder>/FIBC_Software/Aliases.ini, e.g. ~/.config/FIBC_Software/Aliases.ini.
    static QString userFilePath();

    bool createKey(const Path &path) override;
    bool hasKey(const Path &path) const override;
    QStringList valueNames(const Path &path) const override;
    void deleteValue(const Path &path, const QString &name) override;
    void deleteKey(const Path &path) override;

private:
    // An empty tree when the file is missing; none when it is there but cannot be read or
    // is no UTF-8 text, so that it is never overwritten.
    std::optional<KeyTree> load() const;
    bool save(const KeyTree &tree) const;

    QString m_path;
};
