#include "ReportRun.h"

#include "AppError.h"
#include "Dialogs.h"
#include "LookupComboEditor.h"
#include "MonthlyPivotReport.h"
#include "PeriodReport.h"
#include "TFrm_HarcamaRapor1.h"
#include "TFrm_HarcamaRapor2.h"
#include "TFrm_HarcamaTahsilat.h"
#include "TFrm_Rapor1.h"
#include "TFrm_TahsilatRapor1.h"
#include "TFrm_TahsilatRapor2.h"

#include <QLocale>

#include <functional>

namespace {

// A message the window would show (a period whose first date is after its last) ends the
// run with that message: there is nobody to answer it.
class RefusingDialogs : public Dialogs
{
public:
    // Throwing unwinds out of cxButton1Click, so the window's refusal reaches Run's caller as an
    // AppError carrying the message's text and details.
    Button message(QWidget *, const Message &message) override { throw AppError(message.text, message.details); }
    // Every other request gets the empty answer: no file name, no choice (-1) and no password.
    SaveAnswer saveFileName(QWidget *, const SaveRequest &) override { return {}; }
    QString openFileName(QWidget *, const OpenRequest &) override { return {}; }
    int chooseItem(QWidget *, const ChoiceRequest &) override { return -1; }
    std::optional<QString> enterPassword(QWidget *, const PasswordRequest &) override { return std::nullopt; }
};

// Pairs a report's name and help line with a factory for its window; kinds() and Run read the same
// table, so the help text and the names Run accepts always agree.
struct Maker
{
    ReportRun::Kind kind;
    std::function<ReportWindow *()> make;
};

const QList<Maker> &makers()
{
    // A function-local static: it is built on the first call, and the same list is returned after
    // that.
    static const QList<Maker> list = {
        {{QStringLiteral("harcama-rapor-1"), QStringLiteral("harcamaların dönem toplamları, türe ya da ödeme aracına göre")},
         [] { return new TFrm_HarcamaRapor1; }},
        {{QStringLiteral("tahsilat-rapor-1"), QStringLiteral("tahsilatların dönem toplamları, türe ya da ödeme aracına göre")},
         [] { return new TFrm_TahsilatRapor1; }},
        {{QStringLiteral("harcama-rapor-2"), QStringLiteral("bir yılın harcamaları, aylara göre")},
         [] { return new TFrm_HarcamaRapor2; }},
        {{QStringLiteral("tahsilat-rapor-2"), QStringLiteral("bir yılın tahsilatları, aylara göre")},
         [] { return new TFrm_TahsilatRapor2; }},
        {{QStringLiteral("aylik-rapor"), QStringLiteral("yıllık özet: harcamalar ve tahsilatlar, aylara göre")},
         [] { return new TFrm_Rapor1; }},
        {{QStringLiteral("harcama-tahsilat"), QStringLiteral("bir dönemin harcama ve tahsilatları tek tek")},
         [] { return new TFrm_HarcamaTahsilat; }},
    };
    return list;
}

// A fieldIndex below zero means the filter record has no such field; applyFilters uses this to
// refuse options a report does not carry.
bool hasField(ReportWindow &window, const QString &name)
{
    return window.Tbl_Sorgu.fieldIndex(name) >= 0;
}

void setField(ReportWindow &window, const QString &name, const QVariant &value)
{
    window.Tbl_Sorgu.field(name).setValue(value);
}

// The lookup editor of the filter whose field ends so ("_BIRIMI" the unit, "_TURU" the type).
LookupComboEditor *lookupEditor(ReportWindow &window, const QString &fieldEnd)
{
    // Takes the first LookupComboEditor child that is bound to Tbl_Sorgu and whose field name has
    // this ending. It returns nullptr when none matches, and setLookup turns that into
    // FilterNotInReport.
    for (LookupComboEditor *editor : window.findChildren<LookupComboEditor *>())
        if (editor->recordSet() == &window.Tbl_Sorgu && editor->fieldName().endsWith(fieldEnd))
            return editor;
    return nullptr;
}

void setLookup(ReportWindow &window, const QString &fieldEnd, const QString &option, const QString &name)
{
    LookupComboEditor *editor = lookupEditor(window, fieldEnd);
    // No editor, or no list behind it, means the report has no such filter.
    if (!editor || !editor->list())
        throw ReportRun::FilterNotInReport(option);
    DataSet &list = *editor->list();
    // The lookup list is opened here if needed, so it can be scanned from first to last.
    if (!list.isActive())
        list.open();
    // Compared as Turkish words: "iletişim" names "İLETİŞİM", "ısıtma" names "ISITMA".
    const QLocale turkish(QLocale::Turkish);
    const QString wanted = turkish.toLower(name.trimmed());
    // The first row whose shown text matches wins. Its key field's value, not the name, is written
    // into the filter record. With no match the loop ends and an AppError naming the option is
    // thrown.
    for (list.first(); !list.eof(); list.next()) {
        if (turkish.toLower(list.field(editor->listField()).asString().trimmed()) == wanted) {
            setField(window, editor->fieldName(), list.field(editor->keyField()).value());
            return;
        }
    }
    throw AppError(QStringLiteral("\"%1\" adında bir kayıt yok (%2).").arg(name, option));
}

void refuse(const QString &option)
{
    throw ReportRun::FilterNotInReport(option);
}

void applyFilters(ReportWindow &window, const ReportRun::Filters &f)
{
    // Which field a filter goes to depends on the window's kind: the monthly pivot keeps its date
    // choice in GOSTERIM, and only period reports accept --by.
    const bool monthly = dynamic_cast<MonthlyPivotReport *>(&window) != nullptr;
    const bool period = dynamic_cast<PeriodReport *>(&window) != nullptr;
    if (!window.Tbl_Sorgu.isActive())
        window.Tbl_Sorgu.open();
    // The record must be open and in edit mode before fields are set; post() at the end stores
    // them for the listing.
    window.Tbl_Sorgu.edit();
    // An absent value leaves the window's default. A value for a field the record lacks throws
    // FilterNotInReport with the option's name.
    const auto set = [&window](const char *option, const QString &field, const std::optional<QVariant> &value) {
        if (!value)
            return;
        if (!hasField(window, field))
            refuse(QLatin1String(option));
        setField(window, field, *value);
    };
    // Wraps an optional of any type as optional<QVariant>, so dates, ints and strings share one
    // setter. paid already holds a QVariant and is passed as it is.
    const auto optionalOf = [](const auto &value) -> std::optional<QVariant> {
        return value ? std::optional<QVariant>(QVariant::fromValue(*value)) : std::nullopt;
    };
    set("--from", QStringLiteral("FTARIH"), optionalOf(f.from));
    set("--to", QStringLiteral("STARIH"), optionalOf(f.to));
    set("--currency", QStringLiteral("PARA_BIRIMI"), optionalOf(f.currency));
    set("--paid", QStringLiteral("ODEME"), f.paid);
    set("--year", QStringLiteral("YIL"), optionalOf(f.year));
    // The date chosen is the period's "Tarih Seçim" where the report has one; the monthly
    // pivot shows one of the two dates under its months ("Gösterim").
    set("--date", monthly ? QStringLiteral("GOSTERIM") : QStringLiteral("TARIH"), optionalOf(f.dateKind));
    // The monthly pivot also has a GOSTERIM field, so the field check alone would let --by through
    // there. This check refuses --by for anything but a period report.
    if (f.groupBy && !period)
        refuse(QStringLiteral("--by"));
    set("--by", QStringLiteral("GOSTERIM"), optionalOf(f.groupBy));
    // Unit and type are given by name; setLookup finds the key that the record stores.
    if (f.unit)
        setLookup(window, QStringLiteral("_BIRIMI"), QStringLiteral("--unit"), *f.unit);
    if (f.type)
        setLookup(window, QStringLiteral("_TURU"), QStringLiteral("--type"), *f.type);
    window.Tbl_Sorgu.post();
}

} // namespace

// main catches this before its AppError base and exits with code 2.
ReportRun::FilterNotInReport::FilterNotInReport(const QString &option)
    : AppError(QStringLiteral("%1 bu raporda kullanılmaz.").arg(option))
{
}

const QList<ReportRun::Kind> &ReportRun::kinds()
{
    // An immediately invoked lambda copies only the Kind part of each maker, once, so callers
    // never see the factories.
    static const QList<Kind> list = [] {
        QList<Kind> kinds;
        for (const Maker &maker : makers())
            kinds << maker.kind;
        return kinds;
    }();
    return list;
}

std::optional<QDate> ReportRun::parseDate(const QString &text)
{
    // Each format is tried in order on the trimmed text. "13.12.2026" matches the first,
    // "1.2.2026" the second and "2026-12-13" the third. Any other text, or an impossible date such
    // as 31.02.2026, gives nullopt.
    for (const QString &format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

ReportRun::Run::Run(const QString &kind, const Filters &filters)
{
    for (const Maker &maker : makers())
        if (maker.kind.name == kind)
            m_window.reset(maker.make());
    // An unknown name leaves m_window null and throws before any filter is touched.
    if (!m_window)
        throw AppError(QStringLiteral("Bilinmeyen rapor: %1").arg(kind));
    // The statement sets its defaults when it is shown; the others when they are made.
    if (auto *statement = dynamic_cast<TFrm_HarcamaTahsilat *>(m_window.get()))
        statement->setDefaultFilter();
    // The filters go in after the defaults, so a filter that is given overrides its default and
    // one that is not keeps it.
    applyFilters(*m_window, filters);
    // RefusingDialogs lives on the stack only for the listing. It is uninstalled on both the
    // normal and the throwing path, so Dialogs keeps no pointer to it once the constructor ends.
    RefusingDialogs refusing;
    Dialogs::install(&refusing);
    try {
        m_window->cxButton1Click();
    } catch (...) {
        Dialogs::install(nullptr);
        throw;
    }
    Dialogs::install(nullptr);
}

ReportRun::Run::~Run()
{
    // The window gets its FormClose step before the unique_ptr deletes it.
    if (m_window)
        m_window->FormClose();
}

std::unique_ptr<XlsTableSource> ReportRun::Run::table()
{
    // table() yields a callable; calling it builds a new XlsTableSource over the window's current
    // grid or pivot.
    return m_window->table()();
}

PrintHeading ReportRun::Run::heading()
{
    return m_window->printHeading();
}
