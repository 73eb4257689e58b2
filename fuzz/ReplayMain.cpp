// A fuzz target as a plain program: it runs the target once on every file of the folders
// (or the files) named on its command line, so that the corpus kept in the repository
// replays in every build, sanitized or not, with no fuzzing engine.

#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QFileInfo argument(QString::fromLocal8Bit(argv[i]));
        QStringList files;
        if (argument.isDir()) {
            QDir folder(argument.filePath());
            for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
                files.append(folder.filePath(name));
        } else {
            files.append(argument.filePath());
        }
        for (const QString &path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file.errorString()));
                return 1;
            }
            const QByteArray input = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
            ++inputs;
        }
    }
    // An empty or misnamed corpus folder would otherwise pass without testing anything.
    if (inputs == 0) {
        std::fprintf(stderr, "No inputs found.\n");
        return 1;
    }
    std::printf("%d inputs replayed\n", inputs);
    return 0;
}
