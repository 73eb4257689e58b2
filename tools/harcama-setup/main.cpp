// harcama-setup: makes a ready database folder for Nurv Harcama.
//   harcama-setup --folder DIR --user NAME [--password PW] [--company CODE]
//                 [--demo-rows N] [--ini PATH]

#include "AppError.h"
#include "DatabaseSetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("harcama-setup"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Nurv Harcama için veri tabanı klasörü hazırlar."));
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Veri tabanı klasörü."), QStringLiteral("DIR"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("İlk kullanıcının adı."), QStringLiteral("NAME"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("İlk kullanıcının şifresi (verilmezse güçlü bir şifre üretilir)."),
                                      QStringLiteral("PW"));
    const QCommandLineOption company(QStringLiteral("company"), QStringLiteral("Firma kodu (varsayılan DEMO)."),
                                     QStringLiteral("CODE"), QStringLiteral("DEMO"));
    const QCommandLineOption demoRows(QStringLiteral("demo-rows"), QStringLiteral("Örnek harcama sayısı."),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption ini(QStringLiteral("ini"), QStringLiteral("Yazılacak Db_Ayar.ini dosyası."), QStringLiteral("PATH"));
    parser.addOptions({folder, user, password, company, demoRows, ini});
    parser.process(app);

    bool rowsOk = false;
    const int rows = parser.value(demoRows).toInt(&rowsOk);
    if (!parser.isSet(folder) || !parser.isSet(user) || !rowsOk || rows < 0) {
        err << "Kullanım: harcama-setup --folder DIR --user NAME [--password PW] [--company CODE] [--demo-rows N] [--ini PATH]\n";
        return 2;
    }

    SetupOptions options;
    options.folder = parser.value(folder);
    options.user = parser.value(user);
    options.password = parser.value(password);
    options.company = parser.value(company);
    options.demoRows = rows;
    options.iniPath = parser.value(ini);
    try {
        const SetupResult result = setUpDatabaseFolder(options);
        out << "Veri tabanı klasörü hazır: " << options.folder << "\n"
            << "Firma: " << options.company << " (" << result.ledgerFile << ")\n"
            << "Kullanıcı: " << options.user << "\n";
        if (result.passwordGenerated)
            out << "Şifre: " << result.password << "  (yalnızca bir kez gösterilir)\n";
        return 0;
    } catch (const AppError &e) {
        err << "Hata: " << e.message() << "\n";
        if (!e.details().isEmpty())
            err << e.details() << "\n";
        return 1;
    }
}
