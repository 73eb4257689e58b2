// Writes the program's icon, which the program draws itself, as the PNG files of the
// freedesktop icon theme, so that the desktop entry of the installed program shows the
// same coin the windows show.
#include "Pictures.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextStream>

int main(int argc, char **argv)
{
    // Run at build time, where there may be no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "Kullanım: harcama-icon ÇIKIŞ_KLASÖRÜ\n";
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QIcon icon = Pictures::programIcon();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        if (!QDir().mkpath(folder) || pixmap.size() != QSize(size, size)
            || !pixmap.save(folder + QStringLiteral("/nurv-harcama.png"), "PNG")) {
            QTextStream(stderr) << "Simge yazılamadı: " << folder << "\n";
            return 1;
        }
    }
    return 0;
}
