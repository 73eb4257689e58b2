// harcama-report RAPOR --company KOD (--folder KLASÖR | --ini DOSYA) --user AD [--password-stdin]
//                --out DOSYA [süzgeçler]
//
// Runs one of the six reports for a company, as the user would see it in its window, and
// writes it to a file of the type its name ends in (.xls, .xlsx, .csv, .pdf). For scripts: the
// messages are Turkish, the exit code says how it went (0 written, 1 failed, 2 the command
// line was wrong), and the last line is "pages=N rows=N file=...".

#include "AppError.h"
#include "CommandLogin.h"
#include "ExcelExport.h"
#include "Formats.h"
#include "PdfExport.h"
#include "ReportRun.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "XlsTable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// The codes a script reads; success returns 0 directly.
constexpr int Failed = 1;
constexpr int WrongCommandLine = 2;

// The report list comes from ReportRun::kinds(), with each name padded to 18 columns (a negative
// width left-aligns it), so a new report appears here without any change to this text.
QString helpText()
{
    QString text = QStringLiteral(
        "Kullanım: harcama-report RAPOR --company KOD (--folder KLASÖR | --ini DOSYA) --user AD [--password-stdin]\n"
        "                         --out DOSYA [--from TARİH] [--to TARİH] [--date islem|odeme] [--currency KOD]\n"
        "                         [--paid tumu|odendi|odenmedi] [--unit AD] [--type AD] [--by tur|arac] [--year YIL]\n"
        "\n"
        "Bir firmanın raporunu, programdaki penceresinde göründüğü gibi bir dosyaya yazar. Dosyanın türü\n"
        "adının uzantısından anlaşılır: .xls, .xlsx, .csv ya da .pdf. Aynı adda bir dosya varsa yerine yazılır;\n"
        "yazma yarıda kalırsa eski dosya olduğu gibi kalır.\n"
        "\n"
        "Raporlar:\n");
    for (const ReportRun::Kind &kind : ReportRun::kinds())
        text += QStringLiteral("  %1%2\n").arg(kind.name, -18).arg(kind.description);
    text += QStringLiteral(
        "\n"
        "Seçenekler:\n"
        "  --company KOD      Firmanın kodu.\n"
        "  --folder KLASÖR    Veri tabanı klasörü (FIRMA.FDB'nin bulunduğu klasör ya da SUNUCU:KLASÖR).\n"
        "  --ini DOSYA        Veri tabanı klasörünü ve sunucu kullanıcısını veren Db_Ayar.ini.\n"
        "  --user AD          Programın kullanıcısı; şifresi uçbirimde sorulur.\n"
        "  --password-stdin   Kullanıcının şifresini standart girdinin ilk satırından okur.\n"
        "  --out DOSYA        Yazılacak dosya.\n"
        "Süzgeçler (verilmeyen, pencerenin açılıştaki değerinde kalır: bu ay, TL, işlem tarihi,\n"
        "türe göre, bütün birimler ve ödeme durumları, bu yıl):\n"
        "  --from, --to       Dönemin ilk ve son günü: 13.12.2026 ya da 2026-12-13.\n"
        "  --date             Hangi tarihe göre: islem (işlem tarihi) ya da odeme (ödeme tarihi).\n"
        "  --currency         Para birimi: TL, USD, EURO ...\n"
        "  --paid             tumu, odendi ya da odenmedi.\n"
        "  --unit, --type     Harcama/tahsilat birimi ve türü, adıyla.\n"
        "  --by               Dönem raporlarında gruplama: tur ya da arac (ödeme aracı).\n"
        "  --year             Aylık raporların ve yıllık özetin yılı.\n"
        "\n"
        "Çıkış kodu: 0 dosya yazıldı, 1 rapor ya da dosya yazılamadı, 2 komut satırı yanlış.\n"
        "Son satır: pages=SAYFA rows=SATIR file=DOSYA (SAYFA: PDF'in sayfa sayısı, öteki türlerde 0)\n");
    return text;
}

// Every command-line error prints its message and the pointer to --help on standard error, then
// yields exit code 2.
int wrongCommandLine(QTextStream &err, const QString &message)
{
    err << "Hata: " << message << "\n" << "Yardım için: harcama-report --help\n";
    return WrongCommandLine;
}

// The word the user typed among the ones allowed, as the value the filter record holds.
template <class Value>
std::optional<Value> choice(const QString &typed, const QList<std::pair<QString, Value>> &allowed, bool &wrong)
{
    // Words are compared case-insensitively: "ODEME" gives 2 for --date. With no match, wrong is
    // set and nullopt returned. Nothing here sets wrong back to false.
    for (const auto &[word, value] : allowed)
        if (typed.compare(word, Qt::CaseInsensitive) == 0)
            return value;
    wrong = true;
    return std::nullopt;
}

// Qt's own notes (no XDG_RUNTIME_DIR, fonts) are no business of a script's; the tool's
// messages go to standard error themselves.
void quietQtNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only critical and fatal notes are printed, in Qt's own format; debug, info and warning notes
    // are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    // Installed before QApplication is made, so notes raised while it starts are filtered too.
    qInstallMessageHandler(quietQtNotes);
    // The report windows are made and never shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("harcama-report"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    // --help is a plain flag, so it prints helpText with its report list instead of the parser's
    // own text. Options given a value name take a value; help and password-stdin take none.
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption folder(QStringLiteral("folder"), QString(), QStringLiteral("KLASÖR"));
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("DOSYA"));
    const QCommandLineOption company(QStringLiteral("company"), QString(), QStringLiteral("KOD"));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("AD"));
    const QCommandLineOption passwordStdin(QStringLiteral("password-stdin"));
    const QCommandLineOption outFile(QStringLiteral("out"), QString(), QStringLiteral("DOSYA"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("TARİH"));
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("TARİH"));
    const QCommandLineOption date(QStringLiteral("date"), QString(), QStringLiteral("islem|odeme"));
    const QCommandLineOption currency(QStringLiteral("currency"), QString(), QStringLiteral("KOD"));
    const QCommandLineOption paid(QStringLiteral("paid"), QString(), QStringLiteral("tumu|odendi|odenmedi"));
    const QCommandLineOption unit(QStringLiteral("unit"), QString(), QStringLiteral("AD"));
    const QCommandLineOption type(QStringLiteral("type"), QString(), QStringLiteral("AD"));
    const QCommandLineOption by(QStringLiteral("by"), QString(), QStringLiteral("tur|arac"));
    const QCommandLineOption year(QStringLiteral("year"), QString(), QStringLiteral("YIL"));
    parser.addOptions({help, folder, ini, company, user, passwordStdin, outFile, from, to, date, currency, paid, unit,
                       type, by, year});
    // parse() is used rather than process(), so an unknown option or a missing value gives exit
    // code 2 with the parser's message instead of the parser ending the program itself.
    if (!parser.parse(app.arguments()))
        return wrongCommandLine(err, parser.errorText());
    if (parser.isSet(help)) {
        out << helpText();
        return 0;
    }
    // Exactly one report name is required: none and two or more get different messages.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return wrongCommandLine(err, positional.isEmpty() ? QStringLiteral("Rapor belirtilmedi.")
                                                          : QStringLiteral("Yalnızca bir rapor verilebilir."));
    const QString report = positional.first();
    bool known = false;
    // The name is checked here as well as in Run, so an unknown report is a command-line error (2)
    // found before any login, not a failure (1).
    for (const ReportRun::Kind &kind : ReportRun::kinds())
        known = known || kind.name == report;
    if (!known)
        return wrongCommandLine(err, QStringLiteral("Bilinmeyen rapor: %1").arg(report));
    // The message uses each option's first name, e.g. "--out verilmedi.".
    for (const QCommandLineOption &required : {company, user, outFile})
        if (!parser.isSet(required))
            return wrongCommandLine(err, QStringLiteral("--%1 verilmedi.").arg(required.names().first()));
    // At least one of --folder and --ini is required; both may be given, and both are passed to
    // CommandLogin.
    if (!parser.isSet(folder) && !parser.isSet(ini))
        return wrongCommandLine(err, QStringLiteral("--folder ya da --ini verilmedi."));

    // Made absolute so the last line names the file no matter where the script ran.
    const QString fileName = QFileInfo(parser.value(outFile)).absoluteFilePath();
    const ExcelExport::FileType *fileType = nullptr;
    QStringList extensions;
    // Every extension is collected for the error message. The type is chosen by the file's suffix,
    // ignoring case, so "rapor.XLSX" takes the xlsx writer.
    for (const ExcelExport::FileType &candidate : ExcelExport::fileTypes()) {
        extensions << u'.' + candidate.extension;
        if (QFileInfo(fileName).suffix().compare(candidate.extension, Qt::CaseInsensitive) == 0)
            fileType = &candidate;
    }
    if (!fileType)
        return wrongCommandLine(err, QStringLiteral("Dosyanın türü adından anlaşılmadı; adı şunlardan biriyle bitmeli: %1")
                                         .arg(extensions.join(QStringLiteral(", "))));

    ReportRun::Filters filters;
    // --from and --to share one loop. target points into filters, so a parsed date lands there
    // directly. Text that parseDate rejects ends the run with code 2, naming the option and the
    // text.
    for (const auto &[option, target] : {std::pair{&from, &filters.from}, std::pair{&to, &filters.to}}) {
        if (!parser.isSet(*option))
            continue;
        *target = ReportRun::parseDate(parser.value(*option));
        if (!*target)
            return wrongCommandLine(err, QStringLiteral("--%1 için geçerli bir tarih verin (13.12.2026 ya da 2026-12-13): %2")
                                             .arg(option->names().first(), parser.value(*option)));
    }
    bool wrong = false;
    // The assignment inside the condition stores choice's result and tests it at once; an unknown
    // word leaves nullopt and so gives the error.
    if (parser.isSet(date) && !(filters.dateKind = choice<int>(parser.value(date), {{QStringLiteral("islem"), 1}, {QStringLiteral("odeme"), 2}}, wrong)))
        return wrongCommandLine(err, QStringLiteral("--date islem ya da odeme olmalı."));
    if (parser.isSet(by) && !(filters.groupBy = choice<int>(parser.value(by), {{QStringLiteral("tur"), 1}, {QStringLiteral("arac"), 2}}, wrong)))
        return wrongCommandLine(err, QStringLiteral("--by tur ya da arac olmalı."));
    // --paid cannot be tested through its result, because "tumu" yields a set optional holding a
    // null QVariant. That null value still reaches the ODEME field, meaning every record, so the
    // wrong flag alone tells a bad word apart.
    if (parser.isSet(paid)) {
        filters.paid = choice<QVariant>(parser.value(paid),
                                        {{QStringLiteral("tumu"), QVariant()}, {QStringLiteral("odendi"), 1}, {QStringLiteral("odenmedi"), 0}},
                                        wrong);
        if (wrong)
            return wrongCommandLine(err, QStringLiteral("--paid tumu, odendi ya da odenmedi olmalı."));
    }
    // The code is stored trimmed and upper-cased: " usd" becomes "USD".
    if (parser.isSet(currency))
        filters.currency = parser.value(currency).trimmed().toUpper();
    // Unit and type go on as typed; setLookup trims them and compares them as Turkish words.
    if (parser.isSet(unit))
        filters.unit = parser.value(unit);
    if (parser.isSet(type))
        filters.type = parser.value(type);
    if (parser.isSet(year)) {
        bool number = false;
        const int value = parser.value(year).toInt(&number);
        // Text that is not a number, or a year outside 1900–9999, ends the run with code 2.
        if (!number || value < 1900 || value > 9999)
            return wrongCommandLine(err, QStringLiteral("--year için bir yıl verin: %1").arg(parser.value(year)));
        filters.year = value;
    }

    Formats::setSettings(FormatSettings{});
    try {
        // Both data modules live through the whole try, so their transactions can be rolled back
        // after the run. logIn connects them with the folder or ini, company, user and the
        // password-stdin flag.
        TFrm_DataModule_Firma catalogue;
        TFrm_DataModule ledger;
        const CommandLogin::LoggedIn loggedIn =
            CommandLogin::logIn({parser.value(folder), parser.value(ini), parser.value(company), parser.value(user),
                                 parser.isSet(passwordStdin)},
                                catalogue, ledger);
        // The pages of a PDF name the company and the user, as the program's do.
        PrintHeading::setSignedIn(loggedIn.companyTitle.isEmpty() ? loggedIn.companyCode : loggedIn.companyTitle,
                                  loggedIn.userName);
        // Declared outside the inner block so the counts outlive the Run.
        qint64 rows = 0;
        int pages = 0;
        {
            // Run lives in an inner block, so its destructor closes the window before the
            // transactions are rolled back. Any AppError from listing or writing goes to the
            // catches below.
            ReportRun::Run run(report, filters);
            const std::unique_ptr<XlsTableSource> table = run.table();
            const PrintHeading heading = run.heading();
            // Only the table's body part is counted as rows.
            rows = table->rowCount(XlsTableSource::Part::Body);
            fileType->write(fileName, *table, heading, {});
            // pages stays 0 for every type but pdf. For a PDF it is counted separately with the
            // print options last chosen.
            if (fileType->extension == QLatin1String("pdf"))
                pages = PdfExport::pageCount(*table, heading, PrintOptions::lastChosen());
        }
        // Nothing was changed; the report's transaction ends without keeping anything.
        ledger.Transaction.rollback();
        ledger.Transaction2.rollback();
        catalogue.IBTransaction.rollback();
        // The final line that scripts parse, with the path in the platform's separators.
        out << "pages=" << pages << " rows=" << rows << " file=" << QDir::toNativeSeparators(fileName) << "\n";
        return 0;
    } catch (const ReportRun::FilterNotInReport &e) {
        return wrongCommandLine(err, e.message());
    } catch (const AppError &e) {
        err << "Hata: " << e.message() << "\n";
        if (!e.details().isEmpty())
            err << "Teknik ayrıntı: " << e.details() << "\n";
        return Failed;
    }
}
