#include "OpenFailure.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A database begins with a header page of at least this size; the engine reports a
// shorter file as a failed read rather than as a file of the wrong format.
constexpr qint64 SmallestPage = 1024;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The nearest level of the path that exists (the path itself when it does). A level
// below a folder without search permission does not "exist" for us either.
QString nearestExisting(const QString &path)
{
    QString at = QDir::cleanPath(path);
    while (!QFileInfo::exists(at)) {
        const QString up = QFileInfo(at).path();
        if (up == at)
            break;
        at = up;
    }
    return at;
}

bool mayEnter(const QFileInfo &folder)
{
#ifdef Q_OS_UNIX
    return folder.isExecutable();
#else
    return folder.isReadable();
#endif
}

// The cause found on the disk, or an empty text when the disk shows none.
QString causeOnDisk(const DbError &error, const QString &file, const QString &subject)
{
    const QFileInfo fileInfo(QDir::cleanPath(QDir(file).absolutePath()));
    const QString folder = fileInfo.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists()) {
        const QFileInfo existing(nearestExisting(folder));
        if (existing.isDir() && !mayEnter(existing))
            return QStringLiteral("%1 açılamadı; %2 klasörüne erişim izniniz yok.").arg(subject, native(existing.filePath()));
        if (existing.exists() && !existing.isDir())
            return QStringLiteral("%1 açılamadı; veri tabanı klasörünün yolundaki %2 bir dosya, klasör değil.")
                .arg(subject, native(existing.filePath()));
        return QStringLiteral("%1 açılamadı; veri tabanı klasörü bulunamadı: %2").arg(subject, native(folder));
    }
    if (!folderInfo.isDir())
        return QStringLiteral("%1 açılamadı; veri tabanı klasörü olarak verilen yol bir klasör değil, bir dosya: %2")
            .arg(subject, native(folder));
    if (!mayEnter(folderInfo))
        return QStringLiteral("%1 açılamadı; veri tabanı klasörüne erişim izniniz yok: %2").arg(subject, native(folder));
    if (!fileInfo.exists())
        return QStringLiteral("%1 bulunamadı: %2").arg(subject, native(fileInfo.filePath()));
    if (fileInfo.isDir())
        return QStringLiteral("%1 açılamadı; bu ad bir klasörün, veri tabanı dosyasının değil: %2")
            .arg(subject, native(fileInfo.filePath()));
    // The engine opens its files for reading and writing.
    if (!fileInfo.isReadable() || !fileInfo.isWritable())
        return QStringLiteral("%1 açılamadı; dosyayı okuma ve yazma izniniz yok: %2").arg(subject, native(fileInfo.filePath()));
    if (error.hasCode(GdsCode::BadDbFormat) || (error.hasCode(GdsCode::IoError) && fileInfo.size() < SmallestPage))
        return QStringLiteral("%1 açılamadı; dosya bir Firebird veri tabanı değil ya da bozuk: %2")
            .arg(subject, native(fileInfo.filePath()));
    return {};
}

} // namespace

DbError explainOpenFailure(const DbError &error, const QString &file, const QString &subject)
{
    if (error.isDatabaseInUse())
        return engineOpenFailure(error, file, subject);
    const QString message = causeOnDisk(error, file, subject);
    if (message.isEmpty())
        return engineOpenFailure(error, file, subject);
    return DbError(message, error.details(), error.codes());
}

DbError engineOpenFailure(const DbError &error, const QString &file, const QString &subject)
{
    return DbError(QStringLiteral("%1 açılamadı: %2\n%3").arg(subject, native(file), error.message()), error.details(),
                   error.codes());
}
