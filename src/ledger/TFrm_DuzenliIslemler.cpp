/*
 * Lists the recurring entries stored through RecurringStore and edits one at a time in a form. The
 * form's editors are bound to Tbl_Duzenli, a single in-memory record. loadEntries reads every
 * entry, fills the table and can select one by id. showEntry copies an entry into the record, and
 * entryInForm reads the record back into an entry. m_editing holds the id being edited, with 0 for
 * a new one. Changes to the kind or rule field show or hide rows of the form and switch the lookup
 * lists. Save and delete each run in their own committed transaction and then reload the table.
 */
#include "TFrm_DuzenliIslemler.h"

#include "BoundEditor.h"
#include "CheckEditor.h"
#include "CurrencyEditor.h"
#include "DateEditor.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "Formats.h"
#include "LookupComboEditor.h"
#include "PictureComboEditor.h"
#include "RecurringStore.h"
#include "RightsCheck.h"
#include "SpinEditor.h"
#include "TFrm_DataModule.h"
#include "TextEditor.h"
#include "Transaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

// The single window instance.
TFrm_DuzenliIslemler *Frm_DuzenliIslemler = nullptr;

namespace {

// These values are stored in KAYIT_TURU. applyKind treats any value other than CollectionKind as
// an expense, so an empty field shows the expense form.
constexpr int ExpenseKind = 1;
constexpr int CollectionKind = 2;

// A whole number from an editor, kept within an int: a count typed beyond it is as good as
// endless, and a day beyond it is refused by the rule's check all the same.
int clampedInt(const Field &field)
{
    const qint64 v = field.asInteger();
    // For example, 5000000000 typed into ADET becomes 2147483647.
    return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Builds the text of the "Tekrar" column. For example, Monthly with day 15 and a count of 12 gives
// "Her ayın 15. günü, 12 kez". EveryDays with interval 1 gives "Her gün". Yearly takes its day and
// month from the start date. An end date, when valid, is added last.
QString ruleText(const RecurrenceRule::Rule &rule)
{
    QString text;
    switch (rule.kind) {
    case RecurrenceRule::Kind::Monthly:
        text = QStringLiteral("Her ayın %1. günü").arg(rule.day);
        break;
    case RecurrenceRule::Kind::EveryDays:
        text = rule.interval == 1 ? QStringLiteral("Her gün") : QStringLiteral("%1 günde bir").arg(rule.interval);
        break;
    case RecurrenceRule::Kind::Yearly:
        text = QStringLiteral("Her yıl %1").arg(rule.start.toString(QStringLiteral("dd.MM")));
        break;
    }
    // count is an optional value, set only when ADET was filled, so an entry without a count gets
    // no "kez" part.
    if (rule.count)
        text += QStringLiteral(", %1 kez").arg(*rule.count);
    if (rule.end.isValid())
        text += QStringLiteral(", %1 tarihine kadar").arg(Formats::dateToText(rule.end));
    return text;
}

} // namespace

TFrm_DuzenliIslemler::TFrm_DuzenliIslemler(QWidget *parent)
    : ModalWindow(parent), Tbl_Duzenli(QStringLiteral("Tbl_Duzenli"), this)
{
    setObjectName(QStringLiteral("Frm_DuzenliIslemler"));
    setWindowTitle(QStringLiteral("Düzenli İşlemler"));
    resize(1000, 560);
    // The kind, the lookup keys, the rule's kind and its numbers are all whole-number fields.
    for (const char *name : {"KAYIT_TURU", "BIRIM", "TUR", "ALT_TUR", "ODEME_ARACI", "KURAL", "GUN", "ARALIK", "ADET"})
        Tbl_Duzenli.addField(QString::fromLatin1(name), FieldType::Integer);
    Tbl_Duzenli.addField(QStringLiteral("ACIKLAMA"), FieldType::Text, 500);
    Tbl_Duzenli.addField(QStringLiteral("KIMDEN"), FieldType::Text, 250);
    Tbl_Duzenli.addField(QStringLiteral("PARA_BIRIMI"), FieldType::Text, 10);
    Tbl_Duzenli.addField(QStringLiteral("TUTAR"), FieldType::Numeric);
    Tbl_Duzenli.addField(QStringLiteral("ILK_TARIH"), FieldType::Date);
    Tbl_Duzenli.addField(QStringLiteral("SON_TARIH"), FieldType::Date);
    Tbl_Duzenli.addField(QStringLiteral("IS_GUNU"), FieldType::Integer);
    Tbl_Duzenli.addField(QStringLiteral("AKTIF"), FieldType::Integer);
    // The fields are all added before the record opens. buildForm binds its editors to these names
    // afterwards.
    Tbl_Duzenli.open();

    // The six columns match the six cells loadEntries builds for each row.
    list = new QTableWidget(0, 6, this);
    list->setObjectName(QStringLiteral("list"));
    list->setHorizontalHeaderLabels({QStringLiteral("Tür"), QStringLiteral("Açıklama"), QStringLiteral("Tutar"),
                                     QStringLiteral("Tekrar"), QStringLiteral("Sonraki"), QStringLiteral("Durum")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Only a row within m_entries is shown. loadEntries blocks the table's signals while it
    // rebuilds, so this does not fire on half-built rows.
    connect(list, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && row < m_entries.size())
            showEntry(m_entries.at(row));
    });

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(list, 3);
    layout->addWidget(buildForm(), 2);

    // The shared lookup lists are opened only if they are not open yet. This happens before any
    // entry is shown, so the combos have names to show for their keys.
    for (DataSet *lookup : {&Frm_DataModule->Tbl_HarcamaBirimi, &Frm_DataModule->Tbl_HarcamaTuru,
                            &Frm_DataModule->Tbl_HarcamaAltTuru, &Frm_DataModule->Tbl_OdemeAraci,
                            &Frm_DataModule->Tbl_TahsilatBirimi, &Frm_DataModule->Tbl_TahsilatTuru})
        if (!lookup->isActive())
            lookup->open();
    loadEntries();
    // With no entries stored, the form starts as a new entry, ready to type into.
    if (m_entries.isEmpty())
        newClick();
}

// The normal constructor runs first, which may already call newClick. The prepared entry then
// replaces whatever the form shows, as a new entry.
TFrm_DuzenliIslemler::TFrm_DuzenliIslemler(const RecurringEntry &prepared, QWidget *parent) : TFrm_DuzenliIslemler(parent)
{
    prepareNew(prepared);
}

TFrm_DuzenliIslemler::~TFrm_DuzenliIslemler() = default;

QWidget *TFrm_DuzenliIslemler::buildForm()
{
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("form"));
    // The kind combo stores ExpenseKind or CollectionKind, and the rule combo below stores the
    // RecurrenceRule::Kind values as integers.
    kindEditor = new PictureComboEditor(&Tbl_Duzenli, QStringLiteral("KAYIT_TURU"), m_form);
    kindEditor->addValue(QStringLiteral("HARCAMA"), ExpenseKind);
    kindEditor->addValue(QStringLiteral("TAHSİLAT"), CollectionKind);
    descriptionEditor = new TextEditor(&Tbl_Duzenli, QStringLiteral("ACIKLAMA"), m_form);
    // The unit and type combos start on the expense lists. applyKind switches them to the
    // collection lists when the kind calls for it.
    unitEditor = new LookupComboEditor(&Tbl_Duzenli, QStringLiteral("BIRIM"), &Frm_DataModule->Tbl_HarcamaBirimi,
                                       QStringLiteral("ID"), QStringLiteral("HARCAMA_BIRIMI"), m_form);
    typeEditor = new LookupComboEditor(&Tbl_Duzenli, QStringLiteral("TUR"), &Frm_DataModule->Tbl_HarcamaTuru,
                                       QStringLiteral("ID"), QStringLiteral("HARCAMA_TURU"), m_form);
    subtypeEditor = new LookupComboEditor(&Tbl_Duzenli, QStringLiteral("ALT_TUR"), &Frm_DataModule->Tbl_HarcamaAltTuru,
                                          QStringLiteral("ID"), QStringLiteral("HARCAMA_ALT_TURU"), m_form);
    instrumentEditor = new LookupComboEditor(&Tbl_Duzenli, QStringLiteral("ODEME_ARACI"), &Frm_DataModule->Tbl_OdemeAraci,
                                             QStringLiteral("ID"), QStringLiteral("ODEME_ARACI"), m_form);
    fromWhomEditor = new TextEditor(&Tbl_Duzenli, QStringLiteral("KIMDEN"), m_form);
    currencyEditor = new PictureComboEditor(&Tbl_Duzenli, QStringLiteral("PARA_BIRIMI"), m_form);
    currencyEditor->addTexts({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")});
    amountEditor = new CurrencyEditor(&Tbl_Duzenli, QStringLiteral("TUTAR"), m_form);
    ruleEditor = new PictureComboEditor(&Tbl_Duzenli, QStringLiteral("KURAL"), m_form);
    ruleEditor->addValue(QStringLiteral("HER AY"), static_cast<int>(RecurrenceRule::Kind::Monthly));
    ruleEditor->addValue(QStringLiteral("BELLİ GÜNDE BİR"), static_cast<int>(RecurrenceRule::Kind::EveryDays));
    ruleEditor->addValue(QStringLiteral("HER YIL"), static_cast<int>(RecurrenceRule::Kind::Yearly));
    dayEditor = new SpinEditor(&Tbl_Duzenli, QStringLiteral("GUN"), m_form);
    intervalEditor = new SpinEditor(&Tbl_Duzenli, QStringLiteral("ARALIK"), m_form);
    startEditor = new DateEditor(&Tbl_Duzenli, QStringLiteral("ILK_TARIH"), m_form);
    endEditor = new DateEditor(&Tbl_Duzenli, QStringLiteral("SON_TARIH"), m_form);
    countEditor = new SpinEditor(&Tbl_Duzenli, QStringLiteral("ADET"), m_form);
    workdayEditor = new CheckEditor(&Tbl_Duzenli, QStringLiteral("IS_GUNU"), m_form);
    workdayEditor->setText(QStringLiteral("Hafta sonuna düşeni pazartesiye al"));
    activeEditor = new CheckEditor(&Tbl_Duzenli, QStringLiteral("AKTIF"), m_form);
    activeEditor->setText(QStringLiteral("Aktif"));

    // Each editor takes the name of its field as its object name.
    const std::pair<QWidget *, const char *> names[] = {
        {kindEditor, "KAYIT_TURU"}, {descriptionEditor, "ACIKLAMA"}, {unitEditor, "BIRIM"}, {typeEditor, "TUR"},
        {subtypeEditor, "ALT_TUR"}, {instrumentEditor, "ODEME_ARACI"}, {fromWhomEditor, "KIMDEN"},
        {currencyEditor, "PARA_BIRIMI"}, {amountEditor, "TUTAR"}, {ruleEditor, "KURAL"}, {dayEditor, "GUN"},
        {intervalEditor, "ARALIK"}, {startEditor, "ILK_TARIH"}, {endEditor, "SON_TARIH"}, {countEditor, "ADET"},
        {workdayEditor, "IS_GUNU"}, {activeEditor, "AKTIF"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QString::fromLatin1(name));
    // These four lookup keys can be left empty. entryInForm reads an empty one as an empty
    // QVariant.
    for (ComboEditor *combo : {static_cast<ComboEditor *>(unitEditor), static_cast<ComboEditor *>(typeEditor),
                               static_cast<ComboEditor *>(subtypeEditor), static_cast<ComboEditor *>(instrumentEditor)})
        combo->setClearOnDelete(true);

    auto *grid = new QGridLayout(m_form);
    grid->setColumnStretch(1, 1);
    int r = 0;
    // Adds a label and its editor as one row. When a group list is given, both go into it, so that
    // applyKind and applyRule hide or show the label together with the editor.
    const auto add = [&](const QString &text, QWidget *editor, QList<QWidget *> *only = nullptr) {
        auto *label = new QLabel(text, m_form);
        label->setBuddy(editor);
        grid->addWidget(label, r, 0);
        grid->addWidget(editor, r++, 1);
        if (only)
            *only << label << editor;
    };
    add(QStringLiteral("Kayıt Türü"), kindEditor);
    add(QStringLiteral("Açıklama"), descriptionEditor);
    add(QStringLiteral("Birim"), unitEditor);
    add(QStringLiteral("Tür"), typeEditor);
    add(QStringLiteral("Alt Tür"), subtypeEditor, &m_expenseOnly);
    add(QStringLiteral("Kimden"), fromWhomEditor, &m_collectionOnly);
    add(QStringLiteral("Ödeme Aracı"), instrumentEditor);
    add(QStringLiteral("Para Birimi"), currencyEditor);
    add(QStringLiteral("Tutar"), amountEditor);
    // An 8-pixel gap separates the record's fields from the rule's fields.
    grid->setRowMinimumHeight(r++, 8);
    add(QStringLiteral("Tekrar"), ruleEditor);
    add(QStringLiteral("Ayın Günü"), dayEditor, &m_monthlyOnly);
    add(QStringLiteral("Gün Aralığı"), intervalEditor, &m_everyDaysOnly);
    add(QStringLiteral("Başlangıç"), startEditor);
    add(QStringLiteral("Bitiş"), endEditor);
    add(QStringLiteral("Tekrar Sayısı"), countEditor);
    grid->addWidget(workdayEditor, r++, 0, 1, 2);
    grid->addWidget(activeEditor, r++, 0, 1, 2);
    // The stretching row sits above the buttons, so the buttons stay at the bottom of the form.
    grid->setRowStretch(r++, 1);

    newButton = new QPushButton(QStringLiteral("Yeni"), m_form);
    saveButton = new QPushButton(QStringLiteral("Kaydet"), m_form);
    deleteButton = new QPushButton(QStringLiteral("Sil"), m_form);
    closeButton = new QPushButton(QStringLiteral("Kapat"), m_form);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {newButton, saveButton, deleteButton, closeButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, r++, 0, 1, 2);
    ErrorGuard::connect(newButton, &QPushButton::clicked, this, [this] { newClick(); });
    ErrorGuard::connect(saveButton, &QPushButton::clicked, this, [this] { saveClick(); });
    ErrorGuard::connect(deleteButton, &QPushButton::clicked, this, [this] { deleteClick(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // The rows and lists follow the kind and rule whenever those fields change, including the
    // changes showEntry writes.
    connect(&Tbl_Duzenli, &RecordSet::fieldChanged, this, [this](int column) {
        if (column == Tbl_Duzenli.fieldIndex(QStringLiteral("KAYIT_TURU")))
            applyKind();
        else if (column == Tbl_Duzenli.fieldIndex(QStringLiteral("KURAL")))
            applyRule();
    });
    return m_form;
}

void TFrm_DuzenliIslemler::applyKind()
{
    // Any value other than CollectionKind means an expense.
    const bool expense = Tbl_Duzenli.field(QStringLiteral("KAYIT_TURU")).asInteger() != CollectionKind;
    // The display field changes along with the list, from the HARCAMA_ names to the TAHSILAT_
    // names.
    unitEditor->setList(expense ? &Frm_DataModule->Tbl_HarcamaBirimi : &Frm_DataModule->Tbl_TahsilatBirimi, QStringLiteral("ID"),
                        expense ? QStringLiteral("HARCAMA_BIRIMI") : QStringLiteral("TAHSILAT_BIRIMI"));
    typeEditor->setList(expense ? &Frm_DataModule->Tbl_HarcamaTuru : &Frm_DataModule->Tbl_TahsilatTuru, QStringLiteral("ID"),
                        expense ? QStringLiteral("HARCAMA_TURU") : QStringLiteral("TAHSILAT_TURU"));
    // Alt Tür belongs to expenses only and Kimden to collections only.
    for (QWidget *w : std::as_const(m_expenseOnly))
        w->setVisible(expense);
    for (QWidget *w : std::as_const(m_collectionOnly))
        w->setVisible(!expense);
}

void TFrm_DuzenliIslemler::applyRule()
{
    // A yearly rule shows neither the day row nor the interval row.
    const qint64 rule = Tbl_Duzenli.field(QStringLiteral("KURAL")).asInteger();
    for (QWidget *w : std::as_const(m_monthlyOnly))
        w->setVisible(rule == static_cast<int>(RecurrenceRule::Kind::Monthly));
    for (QWidget *w : std::as_const(m_everyDaysOnly))
        w->setVisible(rule == static_cast<int>(RecurrenceRule::Kind::EveryDays));
}

void TFrm_DuzenliIslemler::loadEntries(qint64 select)
{
    // The read runs in its own transaction, committed as soon as the entries are in memory.
    Transaction transaction(Frm_DataModule->Database, QStringLiteral("DuzenliOku"));
    m_entries = RecurringStore::entries(transaction);
    transaction.commit();
    // Signals stay blocked until the end of the method, so no currentCellChanged reaches showEntry
    // while the rows are rebuilt.
    const QSignalBlocker quiet(list);
    list->setRowCount(static_cast<int>(m_entries.size()));
    const QDate today = QDate::currentDate();
    int selectedRow = -1;
    for (int row = 0; row < m_entries.size(); ++row) {
        const RecurringEntry &e = m_entries.at(row);
        // The next occurrence is asked for from yesterday on, so an occurrence falling on today
        // can be the one shown.
        const auto next = RecurrenceRule::nextAfter(e.rule, today.addDays(-1));
        const QStringList cells = {
            e.kind == RecurringEntry::Kind::Expense ? QStringLiteral("Harcama") : QStringLiteral("Tahsilat"),
            e.description,
            Formats::formatNumber(QStringLiteral(",0.00"), e.amount) + (e.currency.isEmpty() ? QString() : u' ' + e.currency),
            ruleText(e.rule),
            next && e.active ? Formats::dateToText(next->date) : QString(),
            e.active ? QStringLiteral("Aktif") : QStringLiteral("Durduruldu")};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Only column 2, the amount, is right-aligned.
            if (column == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            list->setItem(row, column, item);
        }
        // The row whose id equals select is selected and shown. If none matches, nothing is
        // selected and the form keeps what it showed.
        if (e.id == select)
            selectedRow = row;
    }
    if (selectedRow >= 0) {
        list->selectRow(selectedRow);
        showEntry(m_entries.at(selectedRow));
    }
}

void TFrm_DuzenliIslemler::showEntry(const RecurringEntry &e)
{
    // m_editing is set first, because save and delete rely on it. A new entry has 0.
    m_editing = e.id;
    // All fields are written between one edit and one post. Empty texts go in as nulls, so their
    // editors show empty.
    Tbl_Duzenli.edit();
    const auto set = [this](const char *field, const QVariant &value) {
        Tbl_Duzenli.field(QString::fromLatin1(field)).setValue(value);
    };
    set("KAYIT_TURU", e.kind == RecurringEntry::Kind::Expense ? ExpenseKind : CollectionKind);
    set("ACIKLAMA", e.description.isEmpty() ? QVariant() : QVariant(e.description));
    set("BIRIM", e.unit);
    set("TUR", e.type);
    set("ALT_TUR", e.subtype);
    set("ODEME_ARACI", e.instrument);
    set("KIMDEN", e.fromWhom.isEmpty() ? QVariant() : QVariant(e.fromWhom));
    set("PARA_BIRIMI", e.currency.isEmpty() ? QVariant() : QVariant(e.currency));
    set("TUTAR", QVariant::fromValue(e.amount));
    set("KURAL", static_cast<int>(e.rule.kind));
    set("GUN", e.rule.kind == RecurrenceRule::Kind::Monthly ? QVariant(e.rule.day) : QVariant());
    set("ARALIK", e.rule.kind == RecurrenceRule::Kind::EveryDays ? QVariant(e.rule.interval) : QVariant());
    set("ILK_TARIH", e.rule.start);
    set("SON_TARIH", e.rule.end.isValid() ? QVariant(e.rule.end) : QVariant());
    set("ADET", e.rule.count ? QVariant(*e.rule.count) : QVariant());
    set("IS_GUNU", e.rule.workdaysOnly ? 1 : 0);
    set("AKTIF", e.active ? 1 : 0);
    Tbl_Duzenli.post();
    // These are called directly, so the visible rows and the lookup lists match the entry shown.
    applyKind();
    applyRule();
    // A new entry has nothing stored to delete.
    deleteButton->setEnabled(e.id != 0);
}

RecurringEntry TFrm_DuzenliIslemler::entryInForm() const
{
    // The cast is needed because field() is non-const on the dataset. The record is only read
    // here.
    auto &record = const_cast<MemDataSet &>(Tbl_Duzenli);
    // A null key gives an empty QVariant. Otherwise the key is the field's integer value.
    const auto key = [&record](const char *field) {
        const Field f = record.field(QString::fromLatin1(field));
        return f.isNull() ? QVariant() : QVariant(f.asInteger());
    };
    RecurringEntry e;
    e.id = m_editing;
    e.kind = record.field(QStringLiteral("KAYIT_TURU")).asInteger() == CollectionKind ? RecurringEntry::Kind::Collection
                                                                                      : RecurringEntry::Kind::Expense;
    e.description = record.field(QStringLiteral("ACIKLAMA")).asString();
    e.unit = key("BIRIM");
    e.type = key("TUR");
    // A hidden field is dropped even if it holds a value: the subtype for a collection, and Kimden
    // for an expense.
    e.subtype = e.kind == RecurringEntry::Kind::Expense ? key("ALT_TUR") : QVariant();
    e.instrument = key("ODEME_ARACI");
    e.fromWhom = e.kind == RecurringEntry::Kind::Collection ? record.field(QStringLiteral("KIMDEN")).asString() : QString();
    e.currency = record.field(QStringLiteral("PARA_BIRIMI")).asString();
    e.amount = record.field(QStringLiteral("TUTAR")).asMoney();
    e.rule.kind = static_cast<RecurrenceRule::Kind>(record.field(QStringLiteral("KURAL")).asInteger());
    // The day and the interval are read whatever the rule's kind is. RecurrenceRule::check judges
    // them against the kind.
    e.rule.day = clampedInt(record.field(QStringLiteral("GUN")));
    e.rule.interval = clampedInt(record.field(QStringLiteral("ARALIK")));
    e.rule.start = record.field(QStringLiteral("ILK_TARIH")).asDate();
    e.rule.end = record.field(QStringLiteral("SON_TARIH")).asDate();
    // An empty ADET leaves count unset.
    if (!record.field(QStringLiteral("ADET")).isNull())
        e.rule.count = clampedInt(record.field(QStringLiteral("ADET")));
    e.rule.workdaysOnly = record.field(QStringLiteral("IS_GUNU")).asInteger() != 0;
    e.active = record.field(QStringLiteral("AKTIF")).asInteger() != 0;
    return e;
}

void TFrm_DuzenliIslemler::newClick()
{
    RecurringEntry e;
    e.currency = QStringLiteral("TL");
    // A new entry is in TL, with today as its start date and today's day of the month as its day.
    // Every other field keeps RecurringEntry's own defaults.
    e.rule.day = QDate::currentDate().day();
    e.rule.start = QDate::currentDate();
    prepareNew(e);
}

void TFrm_DuzenliIslemler::prepareNew(const RecurringEntry &entry)
{
    RecurringEntry e = entry;
    // The id is forced to 0 for any entry given, so that saving it adds a new entry.
    e.id = 0;
    // The form no longer shows a listed row, so no row stays selected.
    list->clearSelection();
    showEntry(e);
    descriptionEditor->setFocus();
}

void TFrm_DuzenliIslemler::saveClick()
{
    // Text typed into the editors is committed to the record first. If any editor refuses its
    // text, nothing is saved.
    if (!BoundEditor::commitAll(m_form))
        return;
    Tbl_Duzenli.post();
    // Saving a new entry needs the Add right, and saving a stored one needs the Change right.
    if (!RightsCheck::allowed(this, m_editing == 0 ? RightsCheck::Add : RightsCheck::Change))
        return;
    RecurringEntry e = entryInForm();
    using RecurrenceRule::Problem;
    // A rule that fails the check is reported and the focus moves to the field at fault. Any
    // problem not listed here leads to the start date.
    if (const Problem problem = RecurrenceRule::check(e.rule); problem != Problem::None) {
        Dialogs::inform(this, RecurrenceRule::problemText(problem), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        QWidget *field = problem == Problem::DayOutOfRange      ? static_cast<QWidget *>(dayEditor)
                         : problem == Problem::IntervalBelowOne ? static_cast<QWidget *>(intervalEditor)
                         : problem == Problem::CountBelowOne    ? static_cast<QWidget *>(countEditor)
                         : problem == Problem::EndBeforeStart   ? static_cast<QWidget *>(endEditor)
                                                                : static_cast<QWidget *>(startEditor);
        field->setFocus();
        return;
    }
    // The entry is written in its own transaction, then the table is read again with the saved id
    // asked for.
    Transaction transaction(Frm_DataModule->Database, QStringLiteral("DuzenliYaz"));
    RecurringStore::save(transaction, e);
    transaction.commit();
    loadEntries(e.id);
}

void TFrm_DuzenliIslemler::deleteClick()
{
    // With no stored entry in the form, or without the Delete right, nothing happens.
    if (m_editing == 0 || !RightsCheck::allowed(this, RightsCheck::Delete))
        return;
    // The message says that the records the entry already created stay. Only the entry is removed.
    if (Dialogs::ask(this, QStringLiteral("Düzenli işlem silinsin mi? Şimdiye kadar kaydettiği kayıtlar silinmez."),
                     QStringLiteral("Onay"), Dialogs::Icon::Question, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    Transaction transaction(Frm_DataModule->Database, QStringLiteral("DuzenliSil"));
    RecurringStore::remove(transaction, m_editing);
    transaction.commit();
    // After the delete, the form shows the first remaining entry. If none are left, it shows a new
    // one.
    loadEntries();
    if (m_entries.isEmpty())
        newClick();
    else {
        list->selectRow(0);
        showEntry(m_entries.first());
    }
}
