/*
 * Finds a symbol in one of the program's modules. On systems other than Windows it looks first
 * among the symbols the process already has, then loads the module file from each program folder
 * in order. Every folder that fails adds a reason, and when none yields the symbol the reasons are
 * carried in the AppError.
 */
#include "LazyModule.h"

#include "AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

namespace LazyModule {

namespace {

[[noreturn]] void notFound(const QString &baseName, const QString &details)
{
    throw AppError(QStringLiteral("Programın \"%1\" modülü yüklenemedi. Programın kurulumunu denetleyin.").arg(baseName),
                   details);
}

QString fileName(const QString &baseName)
{
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".dll");
#else
    // The base name "X" gives "libX.so" here and "X.dll" on Windows.
    return QStringLiteral("lib%1.so").arg(baseName);
#endif
}

} // namespace

QStringList programFolders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The second folder is the build-time relative path from the program's folder, with its ".."
    // steps resolved by cleanPath.
    return {programFolder, QDir::cleanPath(programFolder + u'/' + QStringLiteral(NURV_MODULE_FOLDER_FROM_PROGRAM))};
}

void *resolveIn(const QStringList &folders, const QString &baseName, const char *symbol)
{
    QStringList reasons;
    for (const QString &folder : folders) {
        const QString path = folder + u'/' + fileName(baseName);
        if (!QFileInfo::exists(path))
            continue;
        // Only ever by its full path: a bare name would let the library search path pick
        // whatever file of that name comes first. Never unloaded: its widgets live on.
        QLibrary library(path);
        // Binding every symbol at load makes a missing dependency fail load() here, with its
        // reason, rather than later at a call.
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!library.load()) {
            reasons << library.errorString();
            continue;
        }
        if (void *address = reinterpret_cast<void *>(library.resolve(symbol)))
            return address;
        reasons << QStringLiteral("%1: %2 yok").arg(path, QLatin1String(symbol));
    }
    // No reason gathered means that no folder held the file.
    if (reasons.isEmpty())
        reasons << QStringLiteral("%1 şu klasörlerde yok: %2").arg(fileName(baseName), folders.join(QStringLiteral(", ")));
    notFound(baseName, reasons.join(u'\n'));
}

void *resolve(const QString &baseName, const char *symbol)
{
#ifndef Q_OS_WIN
    // RTLD_DEFAULT searches the libraries already in the process.
    if (void *address = dlsym(RTLD_DEFAULT, symbol))
        return address;
#endif
    return resolveIn(programFolders(), baseName, symbol);
}

} // namespace LazyModule
