#include "DatabaseFiles.h"

#include "DataError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace DatabaseFiles {
namespace {

const QLatin1String LedgerExtension(".FDB");

// A host name or address of two characters or more (a single letter is a drive), with an
// optional "/port", then the colon.
const QRegularExpression &serverPrefix()
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9_.\\-]{2,}|\\[[0-9A-Fa-f:]+\\])(/[A-Za-z0-9_]+)?:"));
    return re;
}

QString findCaseInsensitive(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    if (dir.exists(fileName))
        return fileName;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return entry;
    return {};
}

void checkBaseName(const QString &baseName)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:]|^\\.\\.?$"));
    if (baseName.trimmed().isEmpty() || baseName.contains(unsafe))
        throw DataError(QStringLiteral("Firmanın veri tabanı adı geçersiz: \"%1\".").arg(baseName));
}

} // namespace

bool isServerPath(const QString &folder)
{
    return serverPrefix().match(folder).hasMatch();
}

ServerPath splitServerPath(const QString &databaseName)
{
    const QRegularExpressionMatch match = serverPrefix().match(databaseName);
    if (!match.hasMatch())
        return {};
    const qsizetype colon = match.capturedEnd() - 1;
    return {databaseName.left(colon), databaseName.mid(colon + 1)};
}

QString join(const QString &folder, const QString &fileName)
{
    QChar separator = QDir::separator();
    if (isServerPath(folder))
        separator = folder.contains(u'\\') ? u'\\' : u'/';
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder + fileName;
    return folder + separator + fileName;
}

QString catalogueFile(const QString &folder)
{
    return join(folder, QStringLiteral("FIRMA.FDB"));
}

QString templateFile(const QString &folder)
{
    return join(join(folder, QStringLiteral("Bos_Data")), QStringLiteral("DATA.FDB"));
}

bool localFileExists(const QString &folder, const QString &fileName)
{
    return !findCaseInsensitive(folder, fileName).isEmpty();
}

QString ledgerFile(const QString &folder, const QString &baseName)
{
    checkBaseName(baseName);
    if (isServerPath(folder))
        return join(folder, baseName + LedgerExtension);
    // The older program opened "<name>.Fdb": prefer that spelling where it exists.
    for (const QString &candidate : {baseName + QStringLiteral(".Fdb"), baseName + LedgerExtension}) {
        if (QFileInfo::exists(join(folder, candidate)))
            return join(folder, candidate);
    }
    const QString found = findCaseInsensitive(folder, baseName + LedgerExtension);
    return join(folder, found.isEmpty() ? baseName + LedgerExtension : found);
}

QString newLedgerName(const QString &folder, const QDateTime &now)
{
    if (isServerPath(folder))
        return newLedgerName(now, [](const QString &) { return false; });
    return newLedgerName(now, [&](const QString &name) { return localFileExists(folder, name + LedgerExtension); });
}

QString newLedgerName(const QDateTime &now, const std::function<bool(const QString &)> &taken)
{
    const QString base = now.toString(QStringLiteral("yyyy_HH_mm_ss"));
    QString name = base;
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    return name;
}

QString createLedgerFile(const QString &folder, const QDateTime &now)
{
    if (isServerPath(folder))
        throw DataError(QStringLiteral("Sunucudaki veri tabanı klasöründe yeni firma dosyası bu bilgisayardan oluşturulamaz."));
    if (!QFileInfo(folder).isDir())
        throw DataError(QStringLiteral("Veri tabanı klasörü bulunamadı: %1").arg(folder));
    const QString source = templateFile(folder);
    if (!QFileInfo::exists(source))
        throw DataError(QStringLiteral("Boş veri tabanı şablonu bulunamadı: %1").arg(source));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = newLedgerName(folder, now);
        const QString target = join(folder, name + LedgerExtension);
        // QFile::copy never replaces an existing file, and a copy that fails half-way
        // leaves nothing behind (it writes a temporary file and renames it at the end);
        // losing a race for the name means another name.
        QFile copier(source);
        if (copier.copy(target)) {
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
            return name;
        }
        if (QFileInfo::exists(target))
            continue;
        const QString details = QStringLiteral("%1 dosyası %2 olarak kopyalanamadı: %3").arg(source, target, copier.errorString());
        if (!QFileInfo(folder).isWritable())
            throw DataError(QStringLiteral("Veri tabanı klasörüne yazılamıyor; firma veri tabanı dosyası oluşturulamadı: %1").arg(folder),
                            details);
        if (QStorageInfo(folder).bytesAvailable() < QFileInfo(source).size())
            throw DataError(QStringLiteral("Diskte yeterli boş yer yok; firma veri tabanı dosyası oluşturulamadı: %1").arg(target),
                            details);
        throw DataError(QStringLiteral("Firma veri tabanı dosyası oluşturulamadı: %1").arg(target), details);
    }
    throw DataError(QStringLiteral("Firma veri tabanı dosyası için boş bir ad bulunamadı."));
}

} // namespace DatabaseFiles
