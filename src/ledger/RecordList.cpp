#include "RecordList.h"


#include "CardPreparation.h"
#include "DataError.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DateEditor.h"
#include "DatePeriod.h"
#include "Desktop.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "GridModel.h"
#include "GridExport.h"
#include "LookupComboEditor.h"
#include "PlatformServices.h"
#include "PrintHeading.h"
#include "RecurringStore.h"
#include "RightsCheck.h"
#include "SearchBox.h"
#include "TFrm_Taksit_Giris.h"
#include "TFrm_DataModule.h"
#include "TFrm_DuzenliIslemler.h"
#include "TablePrint.h"
#include "TitleStrip.h"
#include "Transaction.h"
#include "WindowOpener.h"
#include "WindowPlacement.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ButtonHeight = 25;

// The button bar's colour, the warm yellow the bookkeepers know the lists by.
const QColor ButtonBarColour(254, 213, 71);

QPushButton *makeButton(const QString &text, const char *name, QWidget *parent, int width = 85)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, ButtonHeight);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

RecordList::RecordList(const ListDescription &description, QWidget *parent)
    : ModalWindow(parent), Tbl_Sorgu(QStringLiteral("Tbl_Sorgu"), this), m_description(description)
{
    setWindowTitle(description.caption);
    Tbl_Sorgu.addField(QStringLiteral("FTARIH"), FieldType::Date);
    Tbl_Sorgu.addField(QStringLiteral("STARIH"), FieldType::Date);
    Tbl_Sorgu.addField(description.hiddenField, FieldType::Integer);

    auto *strip = new TitleStrip(Pictures::buttonIcon(description.picture), description.title,
                                 description.titleBackground, description.titleText, this);
    cxButton5 = makeButton(QStringLiteral("KAPAT"), "cxButton5", strip, 75);
    strip->addButton(cxButton5);
    connect(cxButton5, &QPushButton::clicked, this, &QWidget::close);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    setUpGrid(*cxGrid1, description);
    cxGrid1->setDataSet(&list());
    ErrorGuard::connect(cxGrid1, &DataGrid::rowDoubleClicked, this, [this] { cxButton2Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip);
    layout->addWidget(buildFilterPanel());
    layout->addWidget(buildButtonBar());
    layout->addWidget(cxGrid1, 1);

    m_workArea = Platform::services().desktop.workArea();
    WindowPlacement::coverWorkArea(this, m_workArea);
}

RecordList::~RecordList() = default;

DataSet &RecordList::list() const
{
    return listDataSet(m_description.kind);
}

void RecordList::setUpGrid(DataGrid &grid, const ListDescription &description)
{
    grid.setReadOnly(true);
    grid.setHeaderHeight(23);
    grid.setSortingEnabled(true);
    grid.setIncrementalSearch(true);
    grid.setCellHints(true);
    grid.setColumns(description.columns);
    grid.setSummaries(description.summaries);
    // A record keeps its amount in its own currency: the footer sums each currency apart.
    grid.setCurrencyColumn(grid.columnIndex(QStringLiteral("PARA_BIRIMI")));
}

QWidget *RecordList::buildFilterPanel()
{
    m_filterPanel = new QWidget(this);
    m_filterPanel->setObjectName(QStringLiteral("filterPanel"));
    firstDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("FTARIH"), m_filterPanel);
    lastDateEditor = new DateEditor(&Tbl_Sorgu, QStringLiteral("STARIH"), m_filterPanel);
    for (DateEditor *editor : {firstDateEditor, lastDateEditor}) {
        editor->setFixedSize(100, 21);
        editor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    hiddenEditor = new LookupComboEditor(&Tbl_Sorgu, m_description.hiddenField, &Frm_DataModule->Tbl_HarcamaBirimi,
                                         QStringLiteral("ID"), QStringLiteral("HARCAMA_BIRIMI"), m_filterPanel);
    hiddenEditor->setClearOnDelete(true);
    m_hiddenLabel = new QLabel(m_description.hiddenCaption, m_filterPanel);
    // The window filters by dates only; the unit filter is kept out of sight.
    hiddenEditor->hide();
    m_hiddenLabel->hide();

    cxButton1 = new QPushButton(Pictures::listIcon(), QStringLiteral("Listele"), m_filterPanel);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setIconSize(QSize(24, 24));
    cxButton1->setFixedSize(120, 44);
    cxButton1->setAutoDefault(false);
    cxButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = cxButton1->font();
    bold.setBold(true);
    cxButton1->setFont(bold);
    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });

    auto *dates = new QGridLayout;
    dates->setHorizontalSpacing(6);
    dates->setVerticalSpacing(2);
    auto *first = new QLabel(QStringLiteral("İlk Tarih"), m_filterPanel);
    auto *last = new QLabel(QStringLiteral("Son Tarih"), m_filterPanel);
    for (QLabel *label : {first, last})
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    first->setBuddy(firstDateEditor);
    last->setBuddy(lastDateEditor);
    dates->addWidget(first, 0, 0);
    dates->addWidget(firstDateEditor, 0, 1);
    dates->addWidget(last, 1, 0);
    dates->addWidget(lastDateEditor, 1, 1);

    auto *row = new QHBoxLayout(m_filterPanel);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(12);
    row->addLayout(dates);
    row->addWidget(cxButton1);
    row->addWidget(m_hiddenLabel);
    row->addWidget(hiddenEditor);
    row->addStretch(1);
    searchBox = new SearchBox(m_filterPanel);
    row->addWidget(searchBox);
    return m_filterPanel;
}

QWidget *RecordList::buildButtonBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("buttonBar"));
    bar->setAutoFillBackground(true);
    QPalette shade = bar->palette();
    shade.setColor(QPalette::Window, ButtonBarColour);
    bar->setPalette(shade);

    cxButton7 = makeButton(QStringLiteral("Yeni"), "cxButton7", bar);
    cxButton36 = makeButton(QStringLiteral("Kopyala"), "cxButton36", bar);
    cxButton2 = makeButton(QStringLiteral("Düzenle"), "cxButton2", bar);
    cxButton4 = makeButton(QStringLiteral("Sil"), "cxButton4", bar);
    cxButton3 = makeButton(QStringLiteral("Taksit Ekle"), "cxButton3", bar);
    recurringButton = makeButton(QStringLiteral("Düzenli Yap"), "recurringButton", bar, 90);
    recurringButton->setToolTip(QStringLiteral("Seçili kayıttan her ay tekrarlanan bir düzenli işlem hazırlar"));
    cxButton26 = makeButton(QStringLiteral("Excel'e Aktar >>"), "cxButton26", bar, 110);
    printButton = makeButton(QStringLiteral("Yazdır"), "printButton", bar);
    ErrorGuard::connect(cxButton7, &QPushButton::clicked, this, [this] { cxButton7Click(); });
    ErrorGuard::connect(cxButton36, &QPushButton::clicked, this, [this] { cxButton36Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    ErrorGuard::connect(cxButton4, &QPushButton::clicked, this, [this] { cxButton4Click(); });
    ErrorGuard::connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    ErrorGuard::connect(recurringButton, &QPushButton::clicked, this, [this] { recurringButtonClick(); });
    ErrorGuard::connect(cxButton26, &QPushButton::clicked, this, [this] { cxButton26Click(); });
    ErrorGuard::connect(printButton, &QPushButton::clicked, this, [this] { printClick(); });

    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 5, 8, 5);
    buttons->setSpacing(4);
    for (QPushButton *b : {cxButton7, cxButton36, cxButton2, cxButton4, cxButton3, recurringButton, cxButton26, printButton})
        buttons->addWidget(b);
    buttons->addStretch();
    return bar;
}

// The window covers the work area with a fixed border, as the main window does.
void RecordList::placeWindow()
{
    WindowPlacement::coverWorkArea(this, m_workArea);
}

// The window opens on the records of the current month, first and last day included.
void RecordList::FormShow()
{
    DataSet &lookup = Frm_DataModule->*m_description.lookupOnShow;
    if (!lookup.isActive())
        lookup.open();
    Tbl_Sorgu.open();
    Tbl_Sorgu.edit();
    const QDate today = QDate::currentDate();
    Tbl_Sorgu.field(QStringLiteral("FTARIH")).setValue(QDate(today.year(), today.month(), 1));
    Tbl_Sorgu.field(QStringLiteral("STARIH")).setValue(QDate(today.year(), today.month(), today.daysInMonth()));
    Tbl_Sorgu.post();
    cxButton1Click();
}

void RecordList::FormClose()
{
    Tbl_Sorgu.close();
    list().close();
}

// "Listele": the statement made anew from the filter. A date left empty leaves the period
// open on that side (only "İlk Tarih" lists from that day on, not the whole ledger); a
// first date after the last is refused, since an empty list would read as a period
// without records. The rows listed before stay until the dates make sense.
void RecordList::cxButton1Click()
{
    if (!BoundEditor::commitAll(m_filterPanel))
        return;
    Tbl_Sorgu.post();
    const QDate first = Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate();
    const QDate last = Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate();
    if (DatePeriod::isReversed(first, last)) {
        Dialogs::inform(this, DatePeriod::reversedMessage(), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        firstDateEditor->setFocus();
        return;
    }
    DataSet &set = list();
    set.close();
    set.clearSelectSql();
    QStringList lines = m_description.listSql;
    lines << QStringLiteral(" where 1=1");
    const QString period = DatePeriod::condition(QStringLiteral("tarih"), first, last);
    if (!period.isEmpty())
        lines << period;
    const Field hidden = Tbl_Sorgu.field(m_description.hiddenField);
    const bool byHidden = !m_description.hiddenCondition.isEmpty() && !hidden.isNull();
    if (byHidden)
        lines << m_description.hiddenCondition;
    set.setSelectSql(lines);
    set.prepare();
    if (byHidden)
        set.setParam(QStringLiteral("p2"), hidden.asInteger());
    set.open();
}

bool RecordList::hasRowToActOn(const QString &emptyMessage)
{
    DataSet &set = list();
    if (!set.isActive())
        return false;
    if (set.isEmpty() || !set.hasCurrentRecord()) {
        Dialogs::inform(this, emptyMessage, QStringLiteral("Bilgi"), Dialogs::Icon::Information);
        return false;
    }
    return true;
}

// "Yeni": a record dated today in TL, posted but not committed, in its card.
void RecordList::cxButton7Click()
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    CardPreparation::newRecord(m_description.kind);
    m_description.openCard();
}

// "Kopyala": a copy of the selected record under a new key (its instalment group, paid
// flag, dates and amount included), in its card.
void RecordList::cxButton36Click()
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    if (!hasRowToActOn(QStringLiteral("Kayıt bulunamadı !")))
        return;
    CardPreparation::copyRecord(m_description.kind, list().field(QStringLiteral("ID")).value());
    m_description.openCard();
}

void RecordList::recurringButtonClick()
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    if (!hasRowToActOn(QStringLiteral("Kayıt bulunamadı !")))
        return;
    const RecurringEntry::Kind kind =
        m_description.kind == LedgerKind::Expense ? RecurringEntry::Kind::Expense : RecurringEntry::Kind::Collection;
    Transaction transaction(Frm_DataModule->Database, QStringLiteral("DuzenliYap"));
    const std::optional<RecurringEntry> entry =
        RecurringStore::entryFromRecord(transaction, kind, list().field(QStringLiteral("ID")).asInteger());
    transaction.commit();
    if (!entry) {
        Dialogs::inform(this, QStringLiteral("Kayıt bulunamadı !"), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        return;
    }
    WindowOpener::openModal(Frm_DuzenliIslemler, *entry);
}

// "Düzenle" and a double-click: the selected record in its card.
void RecordList::cxButton2Click()
{
    if (!RightsCheck::allowed(this, RightsCheck::Change))
        return;
    if (!hasRowToActOn(QStringLiteral("Kayıt bulunumadı !")))
        return;
    showInCard(this, m_description, list().field(QStringLiteral("ID")).value());
}

void RecordList::showInCard(QWidget *parent, const ListDescription &description, const QVariant &id)
{
    CardPreparation::editRecord(description.kind, id);
    if (description.noticeOpenCard && description.cardExists())
        Dialogs::show(parent, QStringLiteral("AÇIK"));
    description.openCard();
}

// "Sil": the selected record, or with the user's consent its whole instalment group,
// including the group's records outside the listed dates.
void RecordList::cxButton4Click()
{
    if (!RightsCheck::allowed(this, RightsCheck::Delete))
        return;
    if (!hasRowToActOn(QStringLiteral("Silinecek kayıt bulunamadı.")))
        return;
    if (Dialogs::ask(this, QStringLiteral("Seçili kaydı silmek istiyor musunuz?\n\n") + describeSelected(),
                     QStringLiteral("Dikkat"), Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No)
        != Dialogs::Yes)
        return;
    const Field group = list().field(QStringLiteral("TAKSIT_ID"));
    QVariant neighbour;
    try {
        if (group.asInteger() <= 0) {
            neighbour = neighbourKey([this, selected = list().currentRow()](int row) { return row == selected; });
            deleteSelected();
        } else {
            // "Hayır" to a warning that all instalments go read as "delete nothing" and
            // deleted one all the same: each button says what it deletes, and Escape
            // deletes nothing.
            switch (Dialogs::ask(this, QStringLiteral("Tüm taksitler silinecek !"), QStringLiteral("Dikkat"),
                                 Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No | Dialogs::Cancel,
                                 {{Dialogs::Yes, QStringLiteral("Tüm Taksitler")},
                                  {Dialogs::No, QStringLiteral("Yalnız Bu Kayıt")},
                                  {Dialogs::Cancel, QStringLiteral("Vazgeç")}})) {
            case Dialogs::Yes: {
                const int groupField = list().fieldIndex(QStringLiteral("TAKSIT_ID"));
                neighbour = neighbourKey([this, groupField, number = group.asInteger()](int row) {
                    const QVariant value = list().valueAt(row, groupField);
                    return !value.isNull() && value.toLongLong() == number;
                });
                deleteGroup(group.asString());
                break;
            }
            case Dialogs::No:
                neighbour = neighbourKey([this, selected = list().currentRow()](int row) { return row == selected; });
                deleteSelected();
                break;
            default:
                return;
            }
        }
    } catch (const RowConflictError &) {
        // The list shows what another user changed; the warning asks to look again.
        ErrorGuard::run(this, [this] { list().fullRefresh(); });
        throw;
    }
    list().fullRefresh();
    selectKey(neighbour);
}

// The record as the grid shows it, one line a column: "Tarih: 05.03.2026", "Açıklama: Kira",
// "Harcama: 1.500,25 USD". A column the record leaves empty is left out.
QString RecordList::describeSelected() const
{
    const GridModel &model = cxGrid1->model();
    const int row = list().currentRow();
    const auto shown = [&](const QString &field) {
        const int column = cxGrid1->columnIndex(field);
        return column >= 0 ? model.cellText(row, column).trimmed() : QString();
    };
    const auto caption = [&](const QString &field) { return cxGrid1->columns().at(cxGrid1->columnIndex(field)).caption; };
    QStringList lines;
    for (const QString &field : {QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA")}) {
        const QString text = shown(field);
        if (!text.isEmpty())
            lines << caption(field) + QStringLiteral(": ") + text;
    }
    const QString amount = shown(m_description.amountField);
    if (!amount.isEmpty()) {
        const QString currency = shown(QStringLiteral("PARA_BIRIMI"));
        lines << caption(m_description.amountField) + QStringLiteral(": ") + amount
                     + (currency.isEmpty() ? QString() : u' ' + currency);
    }
    return lines.join(u'\n');
}

// The key of the record that takes the deleted one's place in the order shown: the next
// row that stays, or the nearest before it when none after stays. The dataset's own
// neighbour after a delete is its next row in the order the database gave, which in a
// sorted or filtered grid may be anywhere; a second "Sil" would fall on a record the
// user never saw.
QVariant RecordList::neighbourKey(const std::function<bool(int row)> &goes)
{
    DataSet &set = list();
    GridModel &model = cxGrid1->model();
    const int selected = set.currentRow();
    // Without an order the rows shown are the dataset's, still arriving: the next one may
    // not be read yet.
    if (model.sortColumn() < 0 && !model.isFiltered() && set.ensureRow(selected + 1))
        model.rowOf(selected + 1);
    const int at = model.rowOf(selected);
    if (at < 0)
        return {};
    const int key = set.fieldIndex(QStringLiteral("ID"));
    for (int row = at + 1; row < model.rowCount(); ++row)
        if (const int source = model.sourceRow(row); source >= 0 && !goes(source))
            return set.valueAt(source, key);
    for (int row = at - 1; row >= 0; --row)
        if (const int source = model.sourceRow(row); source >= 0 && !goes(source))
            return set.valueAt(source, key);
    return {};
}

void RecordList::selectKey(const QVariant &key)
{
    DataSet &set = list();
    if (key.isNull() || !set.isActive() || set.field(QStringLiteral("ID")).asString() == key.toString())
        return;
    set.locate(QStringLiteral("ID"), key);
}

void RecordList::deleteSelected()
{
    DataSet &set = list();
    set.remove();
    set.transaction().commitRetaining();
}

// The group's number is an integer read from the ledger, so its text is only digits.
void RecordList::deleteGroup(const QString &group)
{
    Query &scratch = Frm_DataModule->Tbl_Tmp;
    scratch.close();
    scratch.clearSql();
    scratch.addLine(QStringLiteral("delete from %1 where TAKSIT_ID = '%2'").arg(ledgerTables(m_description.kind).table, group));
    try {
        scratch.execQuery();
    } catch (const DbError &error) {
        // One statement deletes the group, and a failed statement undoes itself: while
        // another user holds one instalment, none is deleted.
        if (!error.isLockConflict())
            throw;
        throw DbError(QStringLiteral("Taksitlerden biri şu anda başka bir kullanıcı tarafından düzenleniyor; hiçbir "
                                     "taksit silinmedi. Biraz sonra tekrar deneyin."),
                      error.details(), error.codes());
    }
    scratch.transaction().commitRetaining();
}

// "Taksit Ekle": the instalment entry for this list's records; it re-reads the list
// itself after it saves. A plan adds records, so it needs the right "Yeni" needs, asked
// before the window opens rather than after the user has filled it in.
void RecordList::cxButton3Click()
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    openInstalmentEntry(m_description.kind);
}

// "Excel'e Aktar >>": the grid as shown, every row of it, as a file of the type chosen.
void RecordList::cxButton26Click()
{
    GridExport::exportToExcel(this, *cxGrid1, PrintHeading::of(m_description.caption, filterInWords()));
}

// "Yazdır": the grid as shown, every row of it, in the print preview.
void RecordList::printClick()
{
    TablePrint::print(this, GridExport::tableOf(*cxGrid1), PrintHeading::of(m_description.caption, filterInWords()));
}

QString RecordList::filterInWords()
{
    return FilterWords::join({FilterWords::period(Tbl_Sorgu.field(QStringLiteral("FTARIH")).asDate(),
                                                  Tbl_Sorgu.field(QStringLiteral("STARIH")).asDate()),
                              hiddenEditor->currentText()});
}
