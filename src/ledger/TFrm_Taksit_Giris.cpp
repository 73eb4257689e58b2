/*
 * The instalment entry window keeps its input in an in-memory record. That record's fields come
 * from two row tables, which also define the editors of a vertical input grid. A read-only grid
 * previews the computed schedule. The mode is copied from the global instalmentMode into m_mode
 * when the window is constructed, and it decides which record rows FormShow shows and which ledger
 * Kaydet writes. "Taksitlendir" and "Kaydet" both go through schedule(), which commits the
 * editors, reads the record, runs InstalmentSchedule::compute and either fills the preview or
 * warns and clears it. Kaydet then hands the record's values and the rows to InstalmentPlan::save,
 * re-reads the list and closes.
 */
#include "TFrm_Taksit_Giris.h"

#include "AmountLimit.h"
#include "ButtonBar.h"
#include "CurrencyEditor.h"
#include "DataError.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DateEditor.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Formats.h"
#include "InstalmentPlan.h"
#include "LookupComboEditor.h"
#include "MemDataSet.h"
#include "ScheduleRowSource.h"
#include "SpinEditor.h"
#include "TFrm_DataModule.h"
#include "TextComboEditor.h"
#include "TextEditor.h"
#include "VerticalGrid.h"
#include "WindowOpener.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

int instalmentMode = 0;
TFrm_Taksit_Giris *Frm_Taksit_Giris = nullptr;

void openInstalmentEntry(LedgerKind kind)
{
    // Any kind other than Expense gives 2, so the two values match ExpenseMode and CollectionMode
    // below, which m_mode is compared with.
    instalmentMode = kind == LedgerKind::Expense ? 1 : 2;
    WindowOpener::openModal(Frm_Taksit_Giris);
}

namespace {

// The values of m_mode and of InputRow::mode; a row whose mode is 0 is never hidden by FormShow.
constexpr int ExpenseMode = 1;
constexpr int CollectionMode = 2;

enum class Editor { Date, Amount, Currency, Lookup, Spin, Text };

// One row of the input grid; `mode` 0 shows it in both modes.
struct InputRow
{
    QString field;
    QString caption;
    Editor editor;
    FieldType type;
    int size = 0;
    int mode = 0;
    // A member pointer into the data module, resolved against Frm_DataModule when the editor is
    // made; only Lookup rows read it.
    DataSet TFrm_DataModule::*list = nullptr;
};

// Built once on first call; these are the fields readInput turns into the schedule's input,
// together with the transaction date and currency.
const QList<InputRow> &transactionRows()
{
    static const QList<InputRow> rows = {
        {QStringLiteral("TARIH"), QStringLiteral("İşlem Tarihi"), Editor::Date, FieldType::Date},
        // An exact amount, so the total reaches the schedule as the user typed it.
        {QStringLiteral("TUTAR"), QStringLiteral("İşlem Tutarı"), Editor::Amount, FieldType::Numeric},
        {QStringLiteral("PARA_BIRIMI"), QStringLiteral("Para Birimi"), Editor::Currency, FieldType::Text, 10},
        {QStringLiteral("ODEME_ARACI"), QStringLiteral("Ödeme Aracı"), Editor::Lookup, FieldType::Integer, 0, 0,
         &TFrm_DataModule::Tbl_OdemeAraci},
        {QStringLiteral("ILK_TAKSIT"), QStringLiteral("İlk Taksit Tarihi"), Editor::Date, FieldType::Date},
        {QStringLiteral("HER_AYIN"), QStringLiteral("Her Ayın"), Editor::Spin, FieldType::Integer},
        {QStringLiteral("VADE_ARALIK"), QStringLiteral("Vade Aralığı"), Editor::Spin, FieldType::Integer},
        {QStringLiteral("TAKSIT_ADET"), QStringLiteral("Taksit Adedi"), Editor::Spin, FieldType::Integer},
    };
    return rows;
}

// Every row here is added to the grid; the ones with a mode are shown or hidden per window in
// FormShow, so expense and collection rows share one record layout.
const QList<InputRow> &recordRows()
{
    static const QList<InputRow> rows = {
        {QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama"), Editor::Text, FieldType::Text, 500},
        {QStringLiteral("HARCAMA_BIRIMI"), QStringLiteral("Harcama Birimi"), Editor::Lookup, FieldType::Integer, 0,
         ExpenseMode, &TFrm_DataModule::Tbl_HarcamaBirimi},
        {QStringLiteral("HARCAMA_TURU"), QStringLiteral("Harcama Türü"), Editor::Lookup, FieldType::Integer, 0,
         ExpenseMode, &TFrm_DataModule::Tbl_HarcamaTuru},
        {QStringLiteral("HARCAMA_ALT_TURU"), QStringLiteral("Harcama Alt Türü"), Editor::Lookup, FieldType::Integer, 0,
         ExpenseMode, &TFrm_DataModule::Tbl_HarcamaAltTuru},
        {QStringLiteral("TAHSILAT_BIRIMI"), QStringLiteral("Tahsilat Birimi"), Editor::Lookup, FieldType::Integer, 0,
         CollectionMode, &TFrm_DataModule::Tbl_TahsilatBirimi},
        {QStringLiteral("TAHSILAT_TURU"), QStringLiteral("Tahsilat Turu"), Editor::Lookup, FieldType::Integer, 0,
         CollectionMode, &TFrm_DataModule::Tbl_TahsilatTuru},
        {QStringLiteral("KIMDEN"), QStringLiteral("Kimden"), Editor::Text, FieldType::Text, 250, CollectionMode},
    };
    return rows;
}

// The lookup lists the rows offer, opened in this order when the window shows.
const QList<DataSet TFrm_DataModule::*> LookupLists = {
    &TFrm_DataModule::Tbl_HarcamaBirimi, &TFrm_DataModule::Tbl_HarcamaTuru, &TFrm_DataModule::Tbl_OdemeAraci,
    &TFrm_DataModule::Tbl_HarcamaAltTuru, &TFrm_DataModule::Tbl_TahsilatTuru, &TFrm_DataModule::Tbl_TahsilatBirimi,
};

// Shared by the amount editor, the preview's amount column and its sum, so all three show an
// amount the same way.
const QString AmountPattern = QStringLiteral(",0.00 ;-,0.00 ");
const QColor AlternateRowColor(239, 239, 239);

} // namespace

TFrm_Taksit_Giris::TFrm_Taksit_Giris(QWidget *parent)
    : FixedDialog(QStringLiteral("Taksit Girişi"), QSize(720, 410), parent), m_mode(instalmentMode)
{
    setObjectName(QStringLiteral("Frm_Taksit_Giris"));
    Tbl_Taksit = new MemDataSet(QStringLiteral("Tbl_Taksit"), this);
    // Every row of both tables becomes a field of Tbl_Taksit, in table order, before any editor is
    // made, because each editor binds to Tbl_Taksit by field name.
    for (const QList<InputRow> *rows : {&transactionRows(), &recordRows()})
        for (const InputRow &row : *rows)
            Tbl_Taksit->addField(row.field, row.type, row.size);

    inputGrid = new VerticalGrid(this);
    inputGrid->setObjectName(QStringLiteral("inputGrid"));
    inputGrid->setCaptionWidth(106);
    addInputRows();

    previewGrid = new DataGrid(this);
    // Made after the grid, so that it outlives the grid when the window is freed.
    m_preview = new ScheduleRowSource(this);
    previewGrid->setObjectName(QStringLiteral("previewGrid"));
    previewGrid->setColumns({
        GridColumn{.caption = QStringLiteral("Vade Tarihi"), .fieldName = QStringLiteral("VADE_TARIHI"), .width = 100},
        GridColumn{.caption = QStringLiteral("Taksit Tutarı"), .fieldName = QStringLiteral("TAKSIT_TUTARI"),
                   .width = 120, .alignment = Qt::AlignRight | Qt::AlignVCenter, .numberPattern = AmountPattern},
    });
    // Column 0 counts the instalments, column 1 sums their amounts, so the footer shows the count
    // and the total the plan adds up to.
    previewGrid->setSummaries({
        GridSummary{.column = 0, .kind = GridSummary::Kind::Count, .pattern = QStringLiteral("Taksit Sayısı : ,0"),
                    .alignment = Qt::AlignLeft | Qt::AlignVCenter},
        GridSummary{.column = 1, .kind = GridSummary::Kind::Sum, .pattern = AmountPattern,
                    .alignment = Qt::AlignRight | Qt::AlignVCenter},
    });
    // The preview shows the plan and takes no input: "Kaydet" computes the plan again from
    // the input, so a cell typed over would show what is not saved.
    previewGrid->setReadOnly(true);
    previewGrid->setSortingEnabled(false);
    previewGrid->setIncrementalSearch(false);
    previewGrid->setAlternatingRowColor(AlternateRowColor);
    previewGrid->setColumnsFillWidth(true);
    previewGrid->setRowSource(m_preview);

    cxButton3 = makeBarButton(QStringLiteral("&Taksitlendir"), "cxButton3", this, 90);
    cxButton1 = makeBarButton(QStringLiteral("&Kaydet"), "cxButton1", this, 90);
    cxButton2 = makeBarButton(QStringLiteral("İ&ptal"), "cxButton2", this, 90);
    ErrorGuard::connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });

    buildLayout();
    // Tab runs from the input grid through the preview to the three buttons, left to right.
    setTabOrder(inputGrid, previewGrid);
    setTabOrder(previewGrid, cxButton3);
    setTabOrder(cxButton3, cxButton1);
    setTabOrder(cxButton1, cxButton2);
}

void TFrm_Taksit_Giris::addInputRows()
{
    // Each of the six editor kinds sets `editor` in its case, so the calls after the switch always
    // have a widget.
    auto add = [this](const InputRow &row) {
        BoundEditor *editor = nullptr;
        switch (row.editor) {
        case Editor::Date:
            editor = new DateEditor(Tbl_Taksit, row.field);
            break;
        case Editor::Amount: {
            auto *amount = new CurrencyEditor(Tbl_Taksit, row.field);
            amount->setPattern(AmountPattern);
            amount->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            editor = amount;
            break;
        }
        case Editor::Currency:
            editor = new TextComboEditor(Tbl_Taksit, row.field,
                                         {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"),
                                          QStringLiteral("GP")});
            break;
        case Editor::Lookup: {
            // The row's list is looked up in the shared data module; every lookup row keys on the
            // list's "ID" column.
            auto *lookup = new LookupComboEditor(Tbl_Taksit, row.field, &(Frm_DataModule->*row.list),
                                                 QStringLiteral("ID"), row.field);
            // The payment instrument is the one lookup that Delete does not clear.
            lookup->setClearOnDelete(row.field != QLatin1String("ODEME_ARACI"));
            editor = lookup;
            break;
        }
        case Editor::Spin:
            editor = new SpinEditor(Tbl_Taksit, row.field);
            break;
        case Editor::Text:
            editor = new TextEditor(Tbl_Taksit, row.field);
            break;
        }
        // The widget takes its field's name as its object name.
        editor->widget()->setObjectName(row.field);
        inputGrid->addRow(row.caption, editor);
    };

    inputGrid->addCategory(QStringLiteral("TAKSİT GİRİŞİ"));
    for (const InputRow &row : transactionRows())
        add(row);
    // A category with no caption separates the record rows from the transaction rows.
    inputGrid->addCategory(QString());
    for (const InputRow &row : recordRows())
        add(row);
}

void TFrm_Taksit_Giris::buildLayout()
{
    inputGrid->setFixedWidth(340);
    auto *panes = new QHBoxLayout;
    panes->setContentsMargins(6, 6, 6, 6);
    panes->setSpacing(6);
    panes->addWidget(inputGrid);
    panes->addWidget(previewGrid, 1);

    // The bar along the bottom: "Taksitlendir" at the left, "Kaydet" and "İptal" at the right.
    QFrame *bar = makeButtonBar(this, cxButton3, {cxButton1, cxButton2});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(panes, 1);
    layout->addWidget(bar);
}

QWidget *TFrm_Taksit_Giris::editorOf(const QString &field) const
{
    // A negative row means the grid has no row for the field, and the result is then null.
    const int row = inputGrid->rowOf(field);
    return row >= 0 ? inputGrid->editor(row)->widget() : nullptr;
}

// Only 1 and 2 give a kind; any other m_mode, such as 0 when the window is opened without a mode,
// gives none, and Kaydet then refuses to write.
std::optional<LedgerKind> TFrm_Taksit_Giris::kind() const
{
    if (m_mode == ExpenseMode)
        return LedgerKind::Expense;
    if (m_mode == CollectionMode)
        return LedgerKind::Collection;
    return std::nullopt;
}

void TFrm_Taksit_Giris::FormShow()
{
    // Only lists not yet active are opened, so lists another window already holds open are not
    // reopened.
    for (DataSet TFrm_DataModule::*list : LookupLists) {
        DataSet &lookup = Frm_DataModule->*list;
        if (!lookup.isActive())
            lookup.open();
    }
    // The record is opened and seeded in one edit: today as both transaction and first due date, a
    // 30-day interval and TL; HER_AYIN, TAKSIT_ADET and TUTAR stay empty for the user.
    Tbl_Taksit->open();
    Tbl_Taksit->edit();
    const QDate today = QDate::currentDate();
    Tbl_Taksit->field(QStringLiteral("TARIH")).setValue(today);
    Tbl_Taksit->field(QStringLiteral("ILK_TAKSIT")).setValue(today);
    Tbl_Taksit->field(QStringLiteral("VADE_ARALIK")).setValue(30);
    // As a new card: records without a currency are counted in the lists' totals but in
    // no report.
    Tbl_Taksit->field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    Tbl_Taksit->post();

    // Only rows bound to a mode are touched: a row shows when its mode equals the window's. For
    // example, in mode 1 the three HARCAMA rows show and TAHSILAT_BIRIMI, TAHSILAT_TURU and KIMDEN
    // are hidden.
    for (const InputRow &row : recordRows())
        if (row.mode != 0)
            inputGrid->setRowVisible(inputGrid->rowOf(row.field), row.mode == m_mode);
    inputGrid->focusRow(inputGrid->rowOf(QStringLiteral("TARIH")));
}

// The input record goes with the window.
void TFrm_Taksit_Giris::FormClose()
{
    // Resets the global to 0, so an opening that sets no mode finds 0 rather than the mode of this
    // run.
    instalmentMode = 0;
}

void TFrm_Taksit_Giris::warn(const QString &text, const QString &field)
{
    Dialogs::inform(this, text, QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
    // The focus moves to the row of the field the message names, so the user lands on the value to
    // correct.
    inputGrid->focusRow(inputGrid->rowOf(field));
}

bool TFrm_Taksit_Giris::readInput(InstalmentSchedule::Input &input)
{
    // The editors first write what was typed into the record; when that fails, nothing is read and
    // the caller stops with no schedule warning of its own.
    if (!inputGrid->commit())
        return false;
    Tbl_Taksit->post();
    input.total = Tbl_Taksit->field(QStringLiteral("TUTAR")).asMoney();
    input.count = Tbl_Taksit->field(QStringLiteral("TAKSIT_ADET")).asInteger();
    // The first due date is read as a QDate, so an empty field gives an invalid date for the
    // schedule to judge.
    input.firstDue = Tbl_Taksit->field(QStringLiteral("ILK_TAKSIT")).value().toDate();
    input.dayOfMonth = Tbl_Taksit->field(QStringLiteral("HER_AYIN")).asInteger();
    input.interval = Tbl_Taksit->field(QStringLiteral("VADE_ARALIK")).asInteger();
    return true;
}

// What the schedule refuses is refused alike by "Taksitlendir" and "Kaydet", and the
// preview is cleared: the rows of an earlier run are not the plan of the input as it
// stands.
bool TFrm_Taksit_Giris::schedule(InstalmentSchedule::Result &result)
{
    using InstalmentSchedule::Stop;
    InstalmentSchedule::Input input;
    if (!readInput(input))
        return false;
    // The result is returned to the caller in every case, so Kaydet has the same rows the preview
    // gets.
    result = InstalmentSchedule::compute(input);
    if (result.stop == Stop::None) {
        m_preview->setRows(result.rows);
        return true;
    }
    // The preview is cleared before the warning is shown, so stale rows are never on screen beside
    // the message.
    m_preview->setRows({});
    switch (result.stop) {
    // None has already returned above; it is listed only so the switch names every stop.
    case Stop::None:
        break;
    case Stop::CountBelowOne:
        warn(QStringLiteral("Taksit adedi giriniz."), QStringLiteral("TAKSIT_ADET"));
        break;
    case Stop::ZeroAmount:
        warn(QStringLiteral("İşlem tutarını giriniz."), QStringLiteral("TUTAR"));
        break;
    case Stop::AmountTooLarge:
        warn(AmountLimit::refusal(), QStringLiteral("TUTAR"));
        break;
    case Stop::NoFirstDueDate:
        warn(QStringLiteral("İlk taksit tarihini giriniz."), QStringLiteral("ILK_TAKSIT"));
        break;
    case Stop::TooManyInstalments:
        // The limit is shown with thousands grouping, as the preview shows its count.
        warn(QStringLiteral("Taksit adedi en çok %1 olabilir.").arg(Formats::formatNumber(QStringLiteral(",0"), InstalmentSchedule::MaxCount)),
             QStringLiteral("TAKSIT_ADET"));
        break;
    case Stop::DayOfMonthAbove31:
        warn(QStringLiteral("Her ayın günü en fazla 31 olabilir."), QStringLiteral("HER_AYIN"));
        break;
    case Stop::IntervalBelowOne:
        warn(QStringLiteral("Vade aralığı en az 1 gün olmalıdır."), QStringLiteral("VADE_ARALIK"));
        break;
    case Stop::InstalmentBelowCent:
        warn(QStringLiteral("Bir taksit 0,01'den az olamaz; taksit adedini azaltınız."), QStringLiteral("TAKSIT_ADET"));
        break;
    case Stop::DateOutOfRange:
        // With no day of the month (0) the dates step by the interval, so the interval row gets
        // the focus; otherwise the first due date does.
        warn(QStringLiteral("Vade tarihleri 01.01.0001 ile 31.12.9999 arasında kalmalıdır."),
             input.dayOfMonth == 0 ? QStringLiteral("VADE_ARALIK") : QStringLiteral("ILK_TAKSIT"));
        break;
    }
    return false;
}

// "Taksitlendir": the preview shows the plan the input gives.
void TFrm_Taksit_Giris::cxButton3Click()
{
    InstalmentSchedule::Result result;
    // The result is not needed here: schedule has already filled the preview or warned.
    schedule(result);
}

// "Kaydet": the plan is computed again from the input (never taken from the preview, which
// may stem from other input) and written whole, in one transaction, under one group number.
void TFrm_Taksit_Giris::cxButton1Click()
{
    // The mode is checked before any input is read, so a window with no mode throws DataError
    // whatever was typed.
    const std::optional<LedgerKind> target = kind();
    if (!target)
        throw DataError(QStringLiteral("Taksitlerin harcama mı tahsilat mı olduğu belirtilmeden kayıt yapılamaz."),
                        QStringLiteral("instalment mode %1").arg(m_mode));
    InstalmentSchedule::Result result;
    if (!schedule(result))
        return;
    // The transaction date is checked only after the schedule succeeds. It is not part of the
    // schedule's input, so "Taksitlendir" previews without it but "Kaydet" will not write without
    // it.
    if (Tbl_Taksit->field(QStringLiteral("TARIH")).isNull()) {
        warn(QStringLiteral("İşlem tarihini giriniz."), QStringLiteral("TARIH"));
        return;
    }
    // If the save throws, the refresh and close below are skipped and the window stays open with
    // its input.
    save(*target, result.rows);

    // The plan is saved: whatever happens to the list now, the window must not stay open
    // inviting a second save of the same plan.
    ErrorGuard::run(this, [target] {
        // The list is re-read only when it is already open; a closed list is left closed.
        DataSet &list = listDataSet(*target);
        if (list.isActive())
            list.fullRefresh();
    });
    closeWindow();
}

void TFrm_Taksit_Giris::save(LedgerKind kind, const QList<InstalmentSchedule::Instalment> &rows)
{
    std::vector<QVariant> values;
    // Values are taken in the order copiedFields gives for the kind, so InstalmentPlan::save
    // receives them positionally in its own field order.
    for (const QString &field : InstalmentPlan::copiedFields(kind))
        values.push_back(Tbl_Taksit->field(field).value());
    InstalmentPlan::save(kind, values, rows);
}

// "İptal": nothing has been written; the window closes.
void TFrm_Taksit_Giris::cxButton2Click()
{
    // Closes without touching the record or the database.
    closeWindow();
}
