#pragma once

#include <QString>
#include <QStringList>

// The program's own modules: libraries it loads when a feature is first used rather than
// when it starts. A library linked into the program is loaded and bound before main()
// runs, and every start would wait for it.
namespace LazyModule {

// The address of `symbol` in the module `baseName` (the file libBASENAME.so). A process
// that links the module already (the tests and tools do) gets it from there; the program
// loads it from its own folder, where the build puts the modules, or from the folder the
// package installs them to. Throws AppError (Turkish, naming the module) when none has it.
void *resolve(const QString &baseName, const char *symbol);

// The same, looking only in the given folders.
void *resolveIn(const QStringList &folders, const QString &baseName, const char *symbol);

// The folders resolve() looks in, in its order.
QStringList programFolders();

} // namespace LazyModule
