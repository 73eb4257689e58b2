// Settings files come from anywhere: written by hand, by the Windows program, cut short
// by a full disk. Reading one must never fault, saving it unchanged must give back every
// byte, and writing one key must change that key alone.
//
// Input: the file's bytes, then (separated by 0x1E) the section, key and value to write
// and the section and key of another setting to watch.

#include "AppError.h"
#include "FuzzSupport.h"
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kMissing = QStringLiteral("\x01missing");

QString scratchFile()
{
    // Saving syncs the file to disk; in memory that costs nothing, on a disk most of the run.
    const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QFileInfo(memory).isWritable() ? memory : QDir::tempPath())
                                + QStringLiteral("/nurv-fuzz-XXXXXX"));
    return folder.filePath(QStringLiteral("Db_Ayar.ini"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::fail("scratch file written", path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::fail("scratch file read", path);
    return file.readAll();
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::split(data, size, 6);
    const QByteArray &original = parts[0];
    const QString section = QString::fromUtf8(parts[1]);
    const QString key = QString::fromUtf8(parts[2]);
    const QString value = QString::fromUtf8(parts[3]);
    const QString otherSection = QString::fromUtf8(parts[4]);
    const QString otherKey = QString::fromUtf8(parts[5]);
    const QString detail = QStringLiteral("[%1] %2 = %3").arg(fuzz::shown(section), fuzz::shown(key), fuzz::shown(value));

    const QString path = scratchFile();
    writeFile(path, original);
    IniFile ini(path);
    FUZZ_CHECK(ini.exists() && ini.readError().isEmpty(), path);
    const QString otherBefore = ini.value(otherSection, otherKey, kMissing);

    ini.save();
    FUZZ_CHECK(readFile(path) == original, QStringLiteral("saved unchanged"));

    bool refused = false;
    try {
        ini.setValue(section, key, value);
    } catch (const AppError &) {
        refused = true;
    }
    if (refused) {
        ini.save();
        FUZZ_CHECK(readFile(path) == original, detail);
        return 0;
    }
    FUZZ_CHECK(ini.value(section, key, kMissing) == value, detail);
    ini.save();

    const IniFile again(path);
    FUZZ_CHECK(again.value(section, key, kMissing) == value, detail);
    if (!sameName(section, otherSection) || !sameName(key, otherKey)) {
        FUZZ_CHECK(again.value(otherSection, otherKey, kMissing) == otherBefore,
                   detail + QStringLiteral(", other [%1] %2 was %3")
                                .arg(fuzz::shown(otherSection), fuzz::shown(otherKey), fuzz::shown(otherBefore)));
    }
    return 0;
}
