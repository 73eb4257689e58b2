/*
 * Builds the paths of the catalogue, template and ledger files inside a database folder, which may
 * be a local path or a server prefix. One pattern decides both whether a folder is on a server and
 * where its server part ends. join uses that pattern to pick the separator. ledgerFile checks the
 * base name before forming any path, then on a local folder tries the known spellings and finally
 * a case-insensitive scan of the directory.
 */
#include "DatabaseFiles.h"

#include "DataError.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DatabaseFiles {
namespace {

const QLatin1String LedgerExtension(".FDB");

// A host name or address of two characters or more (a single letter is a drive), with an
// optional "/port", then the colon.
const QRegularExpression &serverPrefix()
{
    // The host needs two characters or more so that "C:" stays a drive; a bracketed IPv6 address
    // is also accepted, and only the leading part up to the first colon after host and port is
    // matched.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z0-9_.\\-]{2,}|\\[[0-9A-Fa-f:]+\\])(/[A-Za-z0-9_]+)?:"));
    return re;
}

// The exact name is tried first so the directory is listed only when that fails; an empty result
// means no file matched.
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
    // Refuses any slash, backslash or colon, and names that are exactly "." or "..".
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
    // capturedEnd is just past the colon: for "srv:/data" it is 4, so the colon is at 3, giving
    // server "srv" and path "/data".
    const qsizetype colon = match.capturedEnd() - 1;
    return {databaseName.left(colon), databaseName.mid(colon + 1)};
}

QString join(const QString &folder, const QString &fileName)
{
    QChar separator = QDir::separator();
    // On a server the separator follows the folder's own text, as the server's platform need not
    // be this one's.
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
    // When neither spelling exists, the new file gets the ".FDB" spelling.
    const QString found = findCaseInsensitive(folder, baseName + LedgerExtension);
    return join(folder, found.isEmpty() ? baseName + LedgerExtension : found);
}

QString newLedgerName(const QDateTime &now, const std::function<bool(const QString &)> &taken)
{
    const QString base = now.toString(QStringLiteral("yyyy_HH_mm_ss"));
    QString name = base;
    // Each suffix is added to the base, not to the previous try, so the names run base_2, base_3.
    for (int n = 2; taken(name); ++n)
        name = QStringLiteral("%1_%2").arg(base).arg(n);
    return name;
}

} // namespace DatabaseFiles
