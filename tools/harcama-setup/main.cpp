// harcama-setup: makes a ready database folder for Nurv Harcama.
//   harcama-setup --folder KLASÖR --user AD [--password-stdin | --password ŞİFRE] [--company KOD]
//                 [--demo-rows SAYI] [--ini DOSYA]
//   harcama-setup --backup | --restore YEDEK [--other-company]  (--folder KLASÖR | --ini DOSYA) [--company KOD]
//   harcama-setup --server-user --ini DOSYA [--folder SUNUCU:KLASÖR] [--server-user-name AD] [--server-password-stdin]
//   harcama-setup --admin AD (--folder KLASÖR | --ini DOSYA)

#include "AdminCommand.h"
#include "AppError.h"
#include "BackupCommands.h"
#include "DatabaseSetup.h"
#include "FbApi.h"
#include "LedgerStore.h"
#include "LeftoverFiles.h"
#include "PasswordInput.h"
#include "ProgramRole.h"
#include "SecretInput.h"
#include "ServerAdministrator.h"
#include "ServerUserCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <functional>

#ifdef Q_OS_WIN
#include <io.h>
// On Windows the POSIX names are mapped to the CRT's underscored functions, so ProgressLine can
// use one spelling on every platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

// Printed alone after every command-line error by usageError, and as the head of helpText, so both
// show the same forms of the command.
const QString Usage = QStringLiteral(
    "Kullanım: harcama-setup --folder KLASÖR --user AD [--password-stdin | --password ŞİFRE] [--company KOD] [--demo-rows SAYI]\n"
    "                        [--ini DOSYA]\n"
    "          harcama-setup --backup | --restore YEDEK [--other-company]  (--folder KLASÖR | --ini DOSYA) [--company KOD]\n"
    "                        [--server-password-stdin]\n"
    "          harcama-setup --server-user --ini DOSYA [--folder SUNUCU:KLASÖR] [--server-user-name AD] [--server-password-stdin]\n"
    "          harcama-setup --admin AD (--folder KLASÖR | --ini DOSYA)");

// The three placeholders are filled in order with the user-name length limit, the company-code
// length limit and the demo row ceiling. The ceiling is formatted with Turkish digit grouping, so
// a value such as 1000000 would show as "1.000.000".
QString helpText()
{
    const QLocale turkish(QLocale::Turkish);
    return Usage + QStringLiteral(R"(

Nurv Harcama için yeni bir veri tabanı klasörü hazırlar: firma kataloğu FIRMA.FDB,
boş veri tabanı şablonu Bos_Data/DATA.FDB, yedeklerin yazıldığı Yedek klasörü, ilk
firma ile onun veri tabanı dosyası ve her yetkiye sahip ilk kullanıcı. Var olan bir kurulumun üzerine yazmaz; bir adım
başarısız olursa ya da Ctrl+C ile durdurulursa o ana kadar oluşturduklarını siler.

Seçenekler:
  --folder KLASÖR    Veri tabanı klasörü; yoksa oluşturulur. İçinde FIRMA.FDB ya da
                     Bos_Data/DATA.FDB bulunan bir klasör kabul edilmez.
  --user AD          İlk kullanıcının adı (en çok %1 karakter). Girişte büyük-küçük
                     harf ayrımıyla karşılaştırılır.
  --password-stdin   İlk kullanıcının şifresini standart girdiden okur: uçbirimde
                     iki kez sorar ve yazılanları göstermez; bir dosyadan ya da
                     borudan gelen girdinin ilk satırını alır.
  --password ŞİFRE   İlk kullanıcının şifresi, komut satırında. Önerilmez: komut
                     satırı çalışırken işlem listesinde (ps) bilgisayarın bütün
                     kullanıcılarınca görülür ve kabuk geçmişinde kalır.
                     İkisi de verilmezse 16 karakterlik bir şifre üretilir ve
                     yalnızca bir kez gösterilir.
  --company KOD      İlk firmanın kodu (en çok %2 karakter; verilmezse DEMO).
  --demo-rows SAYI   Programı denemek için üretilecek örnek harcama sayısı (0 ile
                     %3 arası; verilmezse 0). Dörtte biri kadar tahsilat
                     da üretilir.
  --ini DOSYA        Veri tabanı klasörünün yazılacağı ayar dosyası: kurulu program
                     için ~/.config/NurvHarcama/Ayarlar/Db_Ayar.ini, derlendiği
                     klasörden çalışan program için yanındaki Ayarlar/Db_Ayar.ini.
                     Var olan bir dosyada yalnızca klasör satırı değişir.

Yedekler:
  --backup           Firmanın veri tabanını şimdi yedekler (Firebird'ün gbak
                     biçiminde, veri tabanı klasöründeki Yedek klasörüne; sunucudaki
                     bir klasörde sunucunun diskine) ve firmanın en eski yedeklerini
                     Db_Ayar.ini'deki [YEDEK] Adet sayısı (verilmezse 14) aşıldığında
                     siler. Başka firmaların yedeklerine dokunmaz.
  --restore YEDEK    Yedeği yeni bir veri tabanı dosyasına geri yükler, denetler ve
                     firmayı ona geçirir. Eski veri tabanı dosyası silinmez; adının
                     sonuna tarih eklenerek saklanır. Veri tabanı başka bir programda
                     açıkken yapılmaz. Eksik ya da bozuk bir yedek (yarıda kesilmiş bir
                     dosya, yazdığı kayıtları tutmayan bir yedek) geri yüklenmez.
  --other-company    Başka bir firmanın yedeğini de geri yükler. Verilmezse yedeğin
                     firması --company ile verilen firma değilse geri yükleme yapılmaz.
  Bu iki işlemde klasör --folder ile ya da okunacak bir Db_Ayar.ini ile (--ini;
  kullanıcı ve şifre de oradan alınır) verilir; firma --company ile (verilmezse DEMO).
  İkisi de önce, yarıda kalmış (durdurulmuş) bir yedeklemeden ya da geri yüklemeden
  kalan dosyaları siler.

Firebird sunucusu:
  --server-user      Sunucudaki bir veri tabanı klasörü için programın kendi sunucu
                     kullanıcısını (NURV_HARCAMA) ve rolünü (NURV_HARCAMA_ROL) oluşturur:
                     rol, programın günlük işinin gerektirdiği yetkileri (tablolarda
                     okuma, ekleme, değiştirme, silme; yordamları çalıştırma) katalogda,
                     şablonda ve her firmanın veri tabanında alır; tablo değiştiremez,
                     veri tabanı silemez. Veri tabanları gerekiyorsa önce bu programın
                     sürümüne yükseltilir. Kullanıcı zaten varsa yeni bir şifre alır.
                     Klasör ve kullanıcı --ini ile verilen Db_Ayar.ini'ye yazılır; SYSDBA
                     ve şifresi dosyadan silinir, yeni kullanıcının uzun, rastgele şifresi
                     dosyada kodlanmış olarak durur (her iş istasyonu bu dosyanın bir
                     kopyasını kullanır; sistemin anahtarlığı olan bir iş istasyonunda
                     program şifreyi ilk açılışta anahtarlığa taşır). Klasör --folder ile
                     (sunucu:/klasör) ya da ayar dosyasından verilir. Yeni bir klasör önce
                     sunucunun diskinde yerel olarak hazırlanır (--folder /klasör ...),
                     sonra bu komutla sunucuya açılır.
  --server-user-name AD
                     Programın sunucu kullanıcısının adı (verilmezse NURV_HARCAMA): aynı
                     sunucuda birden çok klasör varsa her birine ayrı bir kullanıcı.
  --server-password-stdin
                     Sunucu yöneticisinin (SYSDBA) şifresini standart girdinin ilk
                     satırından okur. Verilmezse şifre uçbirimden, yazılanlar ekranda
                     görünmeden sorulur. Şifre hiçbir yere yazılmaz.
  Programın kendi kullanıcısıyla bağlanan bir klasörde yeni firma veri tabanı
  oluşturmak, silmek, yedeklemek ve geri yüklemek sunucu yöneticisinin şifresini
  o anda sorar (--backup ve --restore da). Günlük otomatik yedeği program almaz;
  sunucuda harcama-setup --backup ile (örneğin her gece) alın.

Yönetici:
  --admin AD         Yöneticisi olmayan bir firma kataloğunda (eski bir kurulumdan
                     gelen) AD kullanıcısını yönetici yapar; programın "Kullanıcı
                     Tanımları" penceresini ilk açan kullanıcıya sorduğunun aynısı.
                     Yöneticisi olan bir katalog değiştirilmez. Eski sürümden bir
                     katalog önce bu programın sürümüne yükseltilir. Klasör --folder
                     ile ya da --ini ile verilir.

  -h, --help         Bu yardımı gösterir.
  -v, --version      Sürümü gösterir.

Örnek:
  harcama-setup --folder ~/NurvVeri --user muhasebe --demo-rows 1000 \
                --ini ~/.config/NurvHarcama/Ayarlar/Db_Ayar.ini

Çıkış kodu: 0 kurulum (ya da yedekleme, geri yükleme, yönetici) tamam, 1 yapılamadı ya da
durduruldu, 2 komut satırında hata.
)")
        .arg(SetupLimits::UserNameLength)
        .arg(SetupLimits::CompanyCodeLength)
        .arg(turkish.toString(SetupLimits::DemoRows));
}

// Written only by requestStop and read through options.stopRequested. After a failed setup, main
// also reads it to tell a stop apart from an error.
volatile std::sig_atomic_t g_stop = 0;

// Only raises the flag: the setup looks at it between its steps and undoes what it made, rather
// than the process ending while a database is being written.
void requestStop(int)
{
    g_stop = 1;
}

// Called once before the setup and again by FbApi after each attach, so SIGINT and SIGTERM lead to
// requestStop even after the client library has put in its own handlers.
void installStopHandlers()
{
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
}

// "--company" given last, with nothing after it, is the only way a value goes missing.
QString optionWithoutValue(const QStringList &arguments, const QList<QCommandLineOption> &withValue)
{
    // QCommandLineParser reports a missing value only as error text, so the option name is found
    // by looking at the last argument alone. Example: "harcama-setup --folder x --company" ends in
    // "--company", which matches. With only the program name there is nothing to look at.
    if (arguments.size() < 2)
        return {};
    const QString last = arguments.last();
    // Each name of each value-taking option is tried with both "--" and "-" in front, since the
    // parser accepts either spelling.
    for (const QCommandLineOption &option : withValue)
        for (const QString &name : option.names())
            if (last == QStringLiteral("--") + name || last == QStringLiteral("-") + name)
                return last;
    // Empty when the last argument is no value-taking option; main then falls back to the parser's
    // own error text.
    return {};
}

// Prints the demo ledger's progress on one line that updates, when stderr is a terminal;
// into a file or a pipe only one line goes, at the start.
class ProgressLine
{
public:
    // Whether stderr is a terminal is decided once, at construction. The stream is held by
    // reference, so it must outlive the ProgressLine, as err does in main.
    explicit ProgressLine(QTextStream &err) : m_err(err), m_terminal(isatty(fileno(stderr)) != 0) {}

    void operator()(qint64 done, qint64 total)
    {
        const QLocale turkish(QLocale::Turkish);
        // Integer division rounds down: 250 of 1000 gives 25 and 999 of 1000 gives 99, so 100
        // appears only when done equals total. A total of 0 counts as 100, which avoids dividing
        // by zero. The product done * 100 is computed in qint64.
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
        // m_percent is -1 only before the first call. Into a file or a pipe the header with the
        // total is therefore written once, and later calls only flush.
        if (m_percent < 0 && !m_terminal)
            m_err << "Örnek kayıtlar yazılıyor: " << turkish.toString(total) << " kayıt\n";
        // The carriage return rewrites the same line, and only when the whole percent changes, not
        // on every callback.
        if (m_terminal && percent != m_percent) {
            m_err << "\rÖrnek kayıtlar yazılıyor: %" << percent << " (" << turkish.toString(done) << " / "
                  << turkish.toString(total) << ")";
            // Reaching the total closes the line, and breakLine then sees 100 and adds nothing.
            if (done == total)
                m_err << '\n';
        }
        m_err.flush();
        // Stored even when stderr is no terminal, since that is what keeps the header from
        // repeating.
        m_percent = percent;
    }

    // Ends a line that the progress left open, so that a message starts on a line of its own.
    void breakLine()
    {
        // Only an unfinished terminal line needs ending. Before any progress (-1) or at 100 the
        // cursor is already at a line start, and in a file nothing was left open.
        if (m_terminal && m_percent >= 0 && m_percent < 100)
            m_err << '\n';
    }

private:
    QTextStream &m_err;
    bool m_terminal;
    int m_percent = -1;
};

// --password still works, for the scripts that use it, with a word on why not to.
void warnAboutPasswordOnCommandLine(QTextStream &err)
{
    // Goes to stderr, so the result on stdout that scripts read stays unmixed. main prints it only
    // after the options have passed their checks.
    err << "Uyarı: --password ile verilen şifre, komut çalışırken işlem listesinde (ps) bilgisayarın bütün "
           "kullanıcılarınca görülür ve kabuk geçmişinde kalır. Bunun yerine --password-stdin kullanın.\n";
    err.flush();
}

// The message is always printed; the technical-details line only when details exist. The setup
// path in main writes the same lines itself, because it must first look at g_stop.
void printError(QTextStream &err, const AppError &e)
{
    err << "Hata: " << e.message() << "\n";
    if (!e.details().isEmpty())
        err << "Teknik ayrıntı: " << e.details() << "\n";
}

// --backup and --restore: the settings are Db_Ayar.ini's when --ini is given (the folder,
// the connection's user and password, how many backups to keep), the folder --folder's
// when that is given.
int runBackupCommand(const QString &folder, const QString &iniPath, const QString &company, const QString &restoreFile,
                     bool otherCompany, QTextStream &out, QTextStream &err)
{
    // Starts from default settings. With --ini the file fills them, and a failure to read it
    // returns 1 before any database is touched.
    DatabaseSettings settings;
    if (!iniPath.isEmpty()) {
        try {
            settings = readRequiredDatabaseSettings(iniPath);
        } catch (const AppError &e) {
            printError(err, e);
            return 1;
        }
    }
    // A --folder given together with --ini replaces only the folder; the user and password stay
    // the file's.
    if (!folder.isEmpty())
        settings.folder = folder;
    // Without a user from a file, the connection is made as the server administrator, SYSDBA.
    if (settings.user.isEmpty())
        settings.user = QStringLiteral("SYSDBA");
    // Built from the final settings; used both for removing leftovers and for showing file names
    // in the messages.
    const std::unique_ptr<LedgerStore> store = LedgerStore::forFolder(settings);
    // What a backup or a restore cut off before this run left goes first.
    for (const QString &file : store->removeLeftovers(LeftoverFiles::runStart()))
        out << "Yarıda kalmış bir yedeklemeden ya da geri yüklemeden kalan dosya silindi: " << store->shown(file) << "\n";
    // One time is taken before the work starts and handed to whichever of the two operations runs.
    const QDateTime now = QDateTime::currentDateTime();
    try {
        // An empty restoreFile means --backup: main calls this function only with one of the two
        // set, and refuses an empty --restore value.
        if (restoreFile.isEmpty()) {
            const BackupCommands::BackedUp backedUp = BackupCommands::backUp(settings, company, now);
            out << "Yedek alındı: " << store->shown(backedUp.file) << "\n";
            // The backups removed because the number kept was exceeded, each reported on its own
            // line.
            for (const QString &old : backedUp.removed)
                out << "Eski yedek silindi: " << store->shown(old) << "\n";
            return 0;
        }
        // otherCompany is passed through unchanged; refusing another company's backup is left to
        // restore.
        const BackupCommands::Restored restored = BackupCommands::restore(settings, company, restoreFile, now, otherCompany);
        for (const QString &line : restored.summary)
            out << line << "\n";
        out << "Yedek geri yüklendi. " << company << " firmasının veri tabanı artık: "
            << store->shown(store->ledgerFile(restored.ledgerName)) << "\n";
        // Printed only when restore reports that an old file was kept under a new name.
        if (!restored.keptName.isEmpty())
            out << "Eski veri tabanı dosyası saklandı: " << store->shown(store->ledgerFile(restored.keptName)) << "\n";
        return 0;
    } catch (const AppError &e) {
        printError(err, e);
        return 1;
    }
}

// The administrator's password, for work the program's own server user may not do, is
// read when that work comes to it: from the terminal, or from standard input when asked.
void installAdministratorPrompt(bool fromStandardInput)
{
    // The lambda holds fromStandardInput by value, so it still works whenever ServerAdministrator
    // calls it later in the run. The purpose of the work fills %1 and the administrator's user
    // name fills %2.
    ServerAdministrator::setPrompt([fromStandardInput](const QString &purpose) {
        return SecretInput::read(QStringLiteral("%1 için sunucu yöneticisinin (%2) şifresi: ").arg(purpose, ServerAdministrator::User),
                                 fromStandardInput);
    });
}

// Returns 0 when the user is ready, and 1 on any AppError or unreadable password.
int runServerUserCommand(const QString &folder, const QString &iniPath, const QString &userName, bool fromStandardInput,
                         QTextStream &out, QTextStream &err)
{
    ServerUserCommand::Options options;
    options.user = userName;
    options.iniPath = iniPath;
    options.folder = folder;
    try {
        // Without --folder, the folder comes from the ini file, which must then be readable; a
        // failure falls into the catch below.
        if (options.folder.isEmpty())
            options.folder = readRequiredDatabaseSettings(iniPath).folder;
        // A local folder is refused here, before the password is asked, so nothing is read from
        // the terminal for a run that could not go on.
        ServerUserCommand::checkFolder(options.folder);
        // When fromStandardInput is false and standard input is no terminal, SecretInput gives
        // nullopt without reading. That case and an empty line both end the run below with exit 1,
        // before any connection is made.
        const std::optional<QString> password =
            SecretInput::read(QStringLiteral("Sunucu yöneticisinin (%1) şifresi: ").arg(ServerAdministrator::User), fromStandardInput);
        if (!password || password->isEmpty()) {
            err << "Hata: Sunucu yöneticisinin (SYSDBA) şifresi okunamadı. Uçbirimden çalıştırın ya da şifreyi "
                   "--server-password-stdin ile standart girdiden verin.\n";
            return 1;
        }
        options.administratorPassword = *password;
        // Connects, grants and writes the ini file; any AppError it throws is caught below.
        const ServerUserCommand::Result result = ServerUserCommand::run(options);
        out << "Programın sunucu kullanıcısı hazır: " << result.user << " (rol " << ProgramRole::Role << ")\n";
        // The databases listed are those the role was granted in, one line each.
        for (const QString &database : result.databases)
            out << "Yetkiler verildi: " << database << "\n";
        // Ledgers the server could not open go to stderr as warnings; the run still ends with 0.
        for (const QString &missing : result.missingLedgers)
            err << "Uyarı: Bu firma veri tabanı açılamadı; yetki verilmedi: " << missing << "\n";
        out << "Ayar dosyası yazıldı: " << QDir::toNativeSeparators(QFileInfo(iniPath).absoluteFilePath()) << "\n"
            << "Bu dosyayı iş istasyonlarına kopyalayın; SYSDBA şifresi artık hiçbir iş istasyonunda gerekmez.\n"
            << "Günlük yedeği program bu kullanıcıyla almaz: sunucuda her firma için "
               "harcama-setup --backup --ini DOSYA --company KOD --server-password-stdin komutunu her gün çalıştırın.\n";
        return 0;
    } catch (const AppError &e) {
        printError(err, e);
        return 1;
    }
}

// --admin: the settings as for --backup and --restore.
int runAdminCommand(const QString &folder, const QString &iniPath, const QString &userName, QTextStream &out,
                    QTextStream &err)
{
    // Settings are built as in runBackupCommand, but all inside the try, so an unreadable ini file
    // and a failed appointment both end with exit code 1.
    try {
        DatabaseSettings settings;
        if (!iniPath.isEmpty())
            settings = readRequiredDatabaseSettings(iniPath);
        if (!folder.isEmpty())
            settings.folder = folder;
        if (settings.user.isEmpty())
            settings.user = QStringLiteral("SYSDBA");
        // appoint's returned text is the one line printed on success.
        out << AdminCommand::appoint(settings, userName) << "\n";
        return 0;
    } catch (const AppError &e) {
        printError(err, e);
        return 1;
    }
}

// Which options --admin takes: only the folder, from --folder or --ini.
int checkAdminCommand(const QCommandLineParser &parser, const QCommandLineOption &admin,
                      const QList<QCommandLineOption> &others, const std::function<int(const QString &)> &usageError)
{
    // Returns 0 when the options fit, otherwise usageError's 2, so main can return any non-zero
    // value directly. Example: "--admin x --company y" meets company in the list and returns 2
    // naming it.
    for (const QCommandLineOption &option : others)
        if (parser.isSet(option))
            return usageError(QStringLiteral("--%1 seçeneği --admin ile kullanılmaz.").arg(option.names().first()));
    // A name made only of spaces is refused as empty.
    if (parser.value(admin).trimmed().isEmpty())
        return usageError(QStringLiteral("Yönetici yapılacak kullanıcının adı boş (--admin)."));
    return 0;
}

} // namespace

// After parsing, help and version, and the checks common to all forms, one command runs, chosen in
// a fixed order: --server-user, then --admin, then --backup or --restore, and otherwise the folder
// setup. Each branch first refuses the options that belong to the other forms.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("harcama-setup"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NURV_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Writes the message, the usage and a pointer to --help, then returns 2, which main returns as
    // the exit code for a command-line error.
    const auto usageError = [&](const QString &message) {
        err << "Hata: " << message << "\n" << Usage << "\nAyrıntılar için: harcama-setup --help\n";
        return 2;
    };

    QCommandLineParser parser;
    // Descriptions are left empty because helpText is written by hand; the parser's generated help
    // is never shown.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("KLASÖR"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("AD"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("ŞİFRE"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"), QString());
    const QCommandLineOption company(QStringLiteral("company"), QString(), QStringLiteral("KOD"));
    const QCommandLineOption demoRows(QStringLiteral("demo-rows"), QString(), QStringLiteral("SAYI"));
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("DOSYA"));
    const QCommandLineOption backup(QStringLiteral("backup"), QString());
    const QCommandLineOption restore(QStringLiteral("restore"), QString(), QStringLiteral("YEDEK"));
    const QCommandLineOption otherCompany(QStringLiteral("other-company"), QString());
    const QCommandLineOption serverUser(QStringLiteral("server-user"), QString());
    const QCommandLineOption serverPasswordStdin(QStringLiteral("server-password-stdin"), QString());
    const QCommandLineOption serverUserName(QStringLiteral("server-user-name"), QString(), QStringLiteral("AD"));
    const QCommandLineOption admin(QStringLiteral("admin"), QString(), QStringLiteral("AD"));
    // The value-taking options are used for the missing-value search after a failed parse and for
    // the duplicate check below.
    const QList<QCommandLineOption> withValue{folder, user, password, company, demoRows, ini, restore, serverUserName, admin};
    parser.addOptions({help, version, backup, otherCompany, passwordStdin, serverUser, serverPasswordStdin});
    parser.addOptions(withValue);

    const QStringList arguments = QCoreApplication::arguments();
    // Parsing without the parser's own error handling keeps errors on exit code 2 with the tool's
    // messages. A one-letter unknown name gets one dash and longer ones two: "x" shows as "-x",
    // "foo" as "--foo".
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("Bilinmeyen seçenek: %1%2")
                                  .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), unknown.first()));
        if (const QString option = optionWithoutValue(arguments, withValue); !option.isEmpty())
            return usageError(QStringLiteral("%1 seçeneğinin değeri verilmedi.").arg(option));
        return usageError(QStringLiteral("Komut satırı anlaşılamadı (%1).").arg(parser.errorText()));
    }
    // Help and version are answered before any other check, so they work together with any other
    // options.
    if (parser.isSet(help)) {
        out << helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        out << "harcama-setup " << QCoreApplication::applicationVersion() << " (Nurv Harcama)\n";
        return 0;
    }
    // Every value must follow an option; a bare word is refused.
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Beklenmeyen değer: %1 (her değer bir seçeneğin ardından gelir).")
                              .arg(parser.positionalArguments().first()));
    // An option given twice is refused, since parser.value would otherwise quietly take the last
    // one.
    for (const QCommandLineOption &option : withValue)
        if (parser.values(option).size() > 1)
            return usageError(QStringLiteral("--%1 seçeneği birden çok kez verildi.").arg(option.names().first()));
    // Checked for every command: an --ini of only spaces is never used as a path.
    if (parser.isSet(ini) && parser.value(ini).trimmed().isEmpty())
        return usageError(QStringLiteral("Ayar dosyasının yolu boş (--ini)."));
    // --server-user is tested first, so it wins over --admin, --backup and --restore when those
    // are given too; each of them is refused by name.
    if (parser.isSet(serverUser)) {
        for (const QCommandLineOption &option : {user, password, passwordStdin, company, demoRows, restore, backup, otherCompany, admin})
            if (parser.isSet(option))
                return usageError(QStringLiteral("--%1 seçeneği --server-user ile kullanılmaz.").arg(option.names().first()));
        if (!parser.isSet(ini))
            return usageError(QStringLiteral("Programın sunucu kullanıcısının yazılacağı ayar dosyası verilmedi (--ini)."));
        return runServerUserCommand(parser.value(folder), parser.value(ini), parser.value(serverUserName),
                                    parser.isSet(serverPasswordStdin), out, err);
    }
    // --admin takes only --folder or --ini; the other options are refused one by one in
    // checkAdminCommand.
    if (parser.isSet(admin)) {
        if (const int refused = checkAdminCommand(parser, admin, {user, password, passwordStdin, company, demoRows, backup, restore,
                                                            otherCompany, serverUser, serverUserName, serverPasswordStdin},
                                                  usageError))
            return refused;
        if (!parser.isSet(folder) && !parser.isSet(ini))
            return usageError(QStringLiteral("Veri tabanı klasörü verilmedi (--folder ya da --ini)."));
        return runAdminCommand(parser.value(folder), parser.value(ini), parser.value(admin), out, err);
    }
    if (parser.isSet(backup) || parser.isSet(restore)) {
        // Exactly one of the two operations runs; --company, --folder, --ini and
        // --server-password-stdin are the options left allowed.
        if (parser.isSet(backup) && parser.isSet(restore))
            return usageError(QStringLiteral("--backup ile --restore birlikte verilemez."));
        for (const QCommandLineOption &option : {user, password, passwordStdin, demoRows})
            if (parser.isSet(option))
                return usageError(QStringLiteral("--%1 seçeneği yedekleme ve geri yüklemede kullanılmaz.").arg(option.names().first()));
        if (!parser.isSet(folder) && !parser.isSet(ini))
            return usageError(QStringLiteral("Veri tabanı klasörü verilmedi (--folder ya da --ini)."));
        if (parser.isSet(restore) && parser.value(restore).trimmed().isEmpty())
            return usageError(QStringLiteral("Geri yüklenecek yedek dosyası boş (--restore)."));
        if (parser.isSet(otherCompany) && !parser.isSet(restore))
            return usageError(QStringLiteral("--other-company yalnızca --restore ile kullanılır."));
        // Installed before the run, so the prompt is ready whenever the backup or restore comes to
        // work that needs the administrator.
        installAdministratorPrompt(parser.isSet(serverPasswordStdin));
        return runBackupCommand(parser.value(folder), parser.value(ini),
                                parser.isSet(company) ? parser.value(company) : QStringLiteral("DEMO"), parser.value(restore),
                                parser.isSet(otherCompany), out, err);
    }
    // From here on only the folder setup can run, so the options of the other commands get
    // messages of their own.
    if (parser.isSet(otherCompany))
        return usageError(QStringLiteral("--other-company yalnızca --restore ile kullanılır."));
    if (parser.isSet(serverUserName))
        return usageError(QStringLiteral("--server-user-name yalnızca --server-user ile kullanılır."));
    if (parser.isSet(serverPasswordStdin))
        return usageError(QStringLiteral("--server-password-stdin yalnızca --server-user, --backup ve --restore ile kullanılır."));
    if (!parser.isSet(folder))
        return usageError(QStringLiteral("Veri tabanı klasörü verilmedi (--folder)."));
    if (!parser.isSet(user))
        return usageError(QStringLiteral("İlk kullanıcının adı verilmedi (--user)."));
    if (parser.isSet(password) && parser.isSet(passwordStdin))
        return usageError(QStringLiteral("--password ile --password-stdin birlikte verilemez."));

    SetupOptions options;
    options.folder = parser.value(folder);
    options.user = parser.value(user);
    options.password = parser.value(password);
    // Left at the SetupOptions default when --company is not given.
    if (parser.isSet(company))
        options.company = parser.value(company);
    if (parser.isSet(demoRows)) {
        bool ok = false;
        // Only whether the text is an integer is checked here: " 250 " gives 250, while "1.000",
        // "abc" or an empty value fail.
        options.demoRows = parser.value(demoRows).trimmed().toLongLong(&ok);
        if (!ok)
            return usageError(QStringLiteral("Örnek harcama sayısı bir tam sayı olmalı (--demo-rows); verilen: \"%1\"")
                                  .arg(parser.value(demoRows)));
    }
    options.iniPath = parser.value(ini);
    // Read after every command-line check. A missing or empty password ends the run with 1, not 2,
    // since the command line itself was valid.
    if (parser.isSet(passwordStdin)) {
        const PasswordInput::Result typed = PasswordInput::readFromStandardInput();
        if (!typed.password) {
            err << "Hata: " << typed.error << "\n";
            return 1;
        }
        options.password = *typed.password;
    }
    try {
        // A rejection by checkSetupOptions is shown as a command-line error, with the usage and
        // exit code 2.
        checkSetupOptions(options);
    } catch (const AppError &e) {
        return usageError(e.message());
    }
    // The warning is printed only once the options have been accepted, so a run refused on its
    // command line does not warn as well.
    if (parser.isSet(password))
        warnAboutPasswordOnCommandLine(err);

    // Lives until main returns; the callback captures it by reference, and both catch blocks use
    // it to end an open line.
    ProgressLine progress(err);
    options.demoProgress = [&](qint64 done, qint64 total) { progress(done, total); };
    // Ctrl+C stops the setup at the next step, which then removes what it made. The
    // Firebird client puts handlers of its own in at each first attach; theirs end the
    // engine's connections from a thread of their own while the run goes on, and a run
    // ending meanwhile could crash on its way out. Ours are put back after every attach.
    installStopHandlers();
    FbApi::setAfterAttach(&installStopHandlers);
    // The lambda captures nothing and reads the global flag set by requestStop.
    options.stopRequested = [] { return g_stop != 0; };
    try {
        const SetupResult result = setUpDatabaseFolder(options);
        out << "Veri tabanı klasörü hazır: " << QDir::toNativeSeparators(result.folder) << "\n"
            << "Firma: " << options.company << " (" << QDir::toNativeSeparators(result.ledgerFile) << ")\n"
            << "Kullanıcı: " << options.user << "\n";
        // A generated password is printed to stdout only, in this one line.
        if (result.passwordGenerated)
            out << "Şifre: " << result.password << "  (yalnızca bir kez gösterilir)\n";
        // The path is shown absolute and with the platform's separators, as the user would type
        // it.
        if (!options.iniPath.isEmpty())
            out << "Ayar dosyası yazıldı: " << QDir::toNativeSeparators(QFileInfo(options.iniPath).absoluteFilePath()) << "\n";
        else
            // Advice, not part of the result that scripts keep.
            err << "Not: Programın bu klasörü açması için onu programın ayar dosyasına yazın (kurulu "
                   "programda ~/.config/NurvHarcama/Ayarlar/Db_Ayar.ini) ya da --ini ile yazdırın.\n";
        return 0;
    } catch (const AppError &e) {
        // stdout is flushed first, so whatever the run already printed comes before the error when
        // both streams reach the same terminal.
        out.flush();
        // The database engine ends its connections on Ctrl+C as well; what the user did
        // is the stop, not a lost connection.
        progress.breakLine();
        // Checked before the error's own message: after Ctrl+C the engine's errors are a result of
        // the stop and are not reported.
        if (g_stop) {
            err << "Kurulum durduruldu; bu çalıştırmada oluşturulan dosyalar silindi.\n";
            return 1;
        }
        err << "Hata: " << e.message() << "\n";
        if (!e.details().isEmpty())
            err << "Teknik ayrıntı: " << e.details() << "\n";
        return 1;
    } catch (const std::exception &e) {
        progress.breakLine();
        err << "Hata: Beklenmeyen bir hata oluştu; kurulum yapılamadı.\nTeknik ayrıntı: " << QString::fromLocal8Bit(e.what()) << "\n";
        return 1;
    }
}
