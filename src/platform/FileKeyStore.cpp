/*
 * Each KeyStore call loads the whole file into a KeyTree, applies itself there, and writes the
 * tree back only when it changed. An unreadable file makes every call fail or find nothing, and it
 * is never written.
 */
#include "FileKeyStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

FileKeyStore::FileKeyStore(const QString &filePath)
    : m_path(filePath)
{
}

QString FileKeyStore::userFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/FIBC_Software/Aliases.ini");
}

bool FileKeyStore::createKey(const Path &path)
{
    std::optional<KeyTree> tree = load();
    if (!tree)
        return false;
    // Returns true without writing when each key along the path already has its own section;
    // otherwise it returns whether the save succeeded.
    return !tree->createKey(path) || save(*tree);
}

bool FileKeyStore::hasKey(const Path &path) const
{
    const std::optional<KeyTree> tree = load();
    return tree && tree->hasKey(path);
}

QStringList FileKeyStore::valueNames(const Path &path) const
{
    const std::optional<KeyTree> tree = load();
    return tree ? tree->valueNames(path) : QStringList();
}

void FileKeyStore::deleteValue(const Path &path, const QString &name)
{
    std::optional<KeyTree> tree = load();
    // The file is written only when a value line was actually removed.
    if (tree && tree->deleteValue(path, name))
        save(*tree);
}

void FileKeyStore::deleteKey(const Path &path)
{
    std::optional<KeyTree> tree = load();
    if (tree && tree->deleteKey(path))
        save(*tree);
}

std::optional<KeyTree> FileKeyStore::load() const
{
    QFile file(m_path);
    if (!file.exists())
        return KeyTree();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return std::nullopt;
    return KeyTree(text);
}

bool FileKeyStore::save(const KeyTree &tree) const
{
    // The folder is made first, because QSaveFile puts its temporary beside the file and cannot do
    // that in a missing folder.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile file(m_path);
    // A failure at any step leaves the old file as it was and gives false.
    return file.open(QIODevice::WriteOnly) && file.write(tree.text().toUtf8()) >= 0 && file.commit();
}
