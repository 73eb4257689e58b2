#include "StagedFile.h"

#include "XlsError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Replaces the target in one step: a reader sees the old file or the new one, never none.
// QFile::rename refuses a target that is there.
QString replace(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()), reinterpret_cast<const wchar_t *>(to.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return qt_error_string(static_cast<int>(GetLastError()));
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
#endif
}

} // namespace

StagedFile::StagedFile(const QString &targetFileName) : m_target(targetFileName)
{
    const QFileInfo target(targetFileName);
    // The same folder, so that the rename never copies across disks; a hidden name that
    // tells whose it is. Made as a new file (not a QTemporaryFile, which only its owner
    // may read) so that it gets the permissions any new file of the user gets.
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target.absoluteDir().filePath(
            QStringLiteral(".%1.%2").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_temporary = name;
            return;
        }
        reason = file.errorString();
        if (!QFileInfo::exists(name))
            break;   // not a name taken: the folder takes no file
    }
    throw XlsError::notCreated(targetFileName, reason);
}

StagedFile::~StagedFile()
{
    if (!m_temporary.isEmpty())
        QFile::remove(m_temporary);
}

void StagedFile::commit()
{
    // A folder of the target's name is not replaced by a rename on every system.
    if (QFileInfo(m_target).isDir())
        throw XlsError::notReplaced(m_target, QStringLiteral("Aynı adla bir klasör var."));
    // A file replaced keeps who may read it, as QSaveFile keeps it.
    if (QFileInfo::exists(m_target))
        QFile::setPermissions(m_temporary, QFile::permissions(m_target));
    const QString reason = replace(m_temporary, m_target);
    if (!reason.isEmpty())
        throw XlsError::notReplaced(m_target, reason);
    m_temporary.clear();
}
