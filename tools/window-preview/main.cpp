// harcama-preview <database folder> <window> [record key]
//
// Connects to the first company of the folder as its first user, the way the login
// would, and opens one window modally. The windows: harcama-karti, tahsilat-karti (on the
// record with the key, or on a new record as the list's "Yeni" prepares it), and the
// lookup editors harcama-birimi, harcama-turu, harcama-alt-turu, odeme-araci,
// tahsilat-birimi, tahsilat-turu, the instalment entry in either mode,
// taksit-giris-harcama and taksit-giris-tahsilat, the company definitions,
// firma-tanimlari (which reads the folder from a Db_Ayar.ini made for the run), and the
// user accounts, kullanici (as the user named in place of the record key, as the first
// user otherwise), the period reports harcama-rapor-1 and tahsilat-rapor-1 (the chart
// tab in front when "grafik" follows), the monthly pivot reports harcama-rapor-2 and
// tahsilat-rapor-2, and the reports aylik-rapor (the yearly summary) and harcama-tahsilat
// (the expense and collection statement). What the window posts is rolled back at the end
// unless the window saved it.

#include "CardPreparation.h"
#include "DataError.h"
#include "DatabaseSettings.h"
#include "Dialogs.h"
#include "Formats.h"
#include "GuardedApplication.h"
#include "LookupEditors.h"
#include "Skin.h"
#include "TFrm_DataModule.h"
#include "TFrm_DataModule_Firma.h"
#include "TFrm_Firma_Tanimlari.h"
#include "TFrm_HarcamaRapor1.h"
#include "TFrm_HarcamaRapor2.h"
#include "TFrm_HarcamaTahsilat.h"
#include "TFrm_Harcama_Kart.h"
#include "TFrm_Kullanici.h"
#include "TFrm_Rapor1.h"
#include "TFrm_Tahsilat_Kart.h"
#include "TFrm_TahsilatRapor1.h"
#include "TFrm_TahsilatRapor2.h"
#include "TFrm_Taksit_Giris.h"
#include "WindowOpener.h"

#include <QMap>
#include <QTabWidget>
#include <QTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

void openCard(LedgerKind kind, const QString &key, const std::function<void()> &open)
{
    if (key.isEmpty())
        CardPreparation::newRecord(kind);
    else
        CardPreparation::editRecord(kind, key.toInt());
    open();
}

// A period report, with its chart in front when asked.
template <class Report>
void openPeriodReport(Report *&global, const QString &page)
{
    if (page == QLatin1String("grafik"))
        QTimer::singleShot(0, [&global] {
            if (global)
                global->cxPageControl1->setCurrentWidget(global->cxTabSheet2);
        });
    WindowOpener::openModal(global);
}

int usage()
{
    std::fputs("kullanım: harcama-preview <veri tabanı klasörü> <pencere> [kayıt no]\n"
               "pencereler: harcama-karti tahsilat-karti harcama-birimi harcama-turu harcama-alt-turu\n"
               "            odeme-araci tahsilat-birimi tahsilat-turu taksit-giris-harcama taksit-giris-tahsilat\n"
               "            firma-tanimlari kullanici [kullanıcı adı]\n"
               "            harcama-rapor-1 tahsilat-rapor-1 [grafik] harcama-rapor-2 tahsilat-rapor-2\n"
               "            aylik-rapor harcama-tahsilat\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return usage();
    const QString folder = args.at(1);
    const QString window = args.at(2);
    const QString key = args.value(3);

    const QMap<QString, std::function<void()>> windows = {
        {QStringLiteral("harcama-karti"),
         [&] { openCard(LedgerKind::Expense, key, [] { WindowOpener::openModal(Frm_Harcama_Kart); }); }},
        {QStringLiteral("tahsilat-karti"),
         [&] { openCard(LedgerKind::Collection, key, [] { WindowOpener::openModal(Frm_Tahsilat_Kart); }); }},
        {QStringLiteral("harcama-birimi"), [] { WindowOpener::openModal(Frm_HarcamaBirimi); }},
        {QStringLiteral("harcama-turu"), [] { WindowOpener::openModal(Frm_HarcamaTuru); }},
        {QStringLiteral("harcama-alt-turu"), [] { WindowOpener::openModal(Frm_HarcamaAltTuru); }},
        {QStringLiteral("odeme-araci"), [] { WindowOpener::openModal(Frm_OdemeAraci); }},
        {QStringLiteral("tahsilat-birimi"), [] { WindowOpener::openModal(Frm_TahsilatBirimi); }},
        {QStringLiteral("tahsilat-turu"), [] { WindowOpener::openModal(Frm_TahsilatTuru); }},
        {QStringLiteral("taksit-giris-harcama"), [] { openInstalmentEntry(LedgerKind::Expense); }},
        {QStringLiteral("taksit-giris-tahsilat"), [] { openInstalmentEntry(LedgerKind::Collection); }},
        {QStringLiteral("firma-tanimlari"), [] { WindowOpener::openModal(Frm_Firma_Tanimlari); }},
        {QStringLiteral("kullanici"), [] { WindowOpener::openModal(Frm_Kullanici); }},
        {QStringLiteral("harcama-rapor-1"), [&] { openPeriodReport(Frm_HarcamaRapor1, key); }},
        {QStringLiteral("tahsilat-rapor-1"), [&] { openPeriodReport(Frm_TahsilatRapor1, key); }},
        {QStringLiteral("harcama-rapor-2"), [] { WindowOpener::openModal(Frm_HarcamaRapor2); }},
        {QStringLiteral("tahsilat-rapor-2"), [] { WindowOpener::openModal(Frm_TahsilatRapor2); }},
        {QStringLiteral("aylik-rapor"), [] { WindowOpener::openModal(Frm_Rapor1); }},
        {QStringLiteral("harcama-tahsilat"), [] { WindowOpener::openModal(Frm_HarcamaTahsilat); }},
    };
    if (!windows.contains(window))
        return usage();

    Skin::apply(app);
    Skin::activateTurkishTexts();
    Formats::setSettings(FormatSettings{});
    // The company window reads the database folder from the settings, as the program does.
    QTemporaryDir settings;
    setSettingsFolder(settings.path());
    try {
        writeDatabaseFolder(databaseSettingsPath(), folder);
        TFrm_DataModule_Firma catalogue;
        TFrm_DataModule ledger;
        catalogue.connectCatalogue(folder);
        catalogue.Tbl_Firmalar.open();
        catalogue.Tbl_Kullanicilar.open();
        if (catalogue.Tbl_Firmalar.isEmpty() || catalogue.Tbl_Kullanicilar.isEmpty())
            throw DataError(QStringLiteral("Klasörde firma ya da kullanıcı yok."), folder);
        if (window == QLatin1String("kullanici") && !key.isEmpty()
            && !catalogue.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), key))
            throw DataError(QStringLiteral("Klasörde bu kullanıcı yok."), key);
        catalogue.actForCurrentUser();
        ledger.connectLedger(folder, catalogue.Tbl_Firmalar.field(QStringLiteral("DATA_YOL")).asString());
        windows.value(window)();
        // Whatever the window left unsaved is not kept.
        ledger.Transaction.rollback();
        ledger.Transaction2.rollback();
        catalogue.IBTransaction.rollback();
        ledger.Database.disconnect();
    } catch (const AppError &error) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.details()));
        return 1;
    }
    return 0;
}
