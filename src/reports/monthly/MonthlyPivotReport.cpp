/*
 * A monthly pivot report window, shaped by a MonthlyPivotDescription: the source table, the amount
 * column and its caption, the unit and type fields, and their lookup lists. The constructor
 * declares the filter-record fields, opens the lookup lists, builds the pivot grid and filter bar,
 * and posts the filter defaults. "Listele" commits the editors and builds SQL from the filter
 * through statement(). It binds a parameter for each filter that is set, places the date field for
 * the display mode, and reopens the shared Tbl_Rapor that the grid reads. table() hands export and
 * print the grid's finished result, and filterInWords() gives the filters as text.
 */
#include "MonthlyPivotReport.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "ExcelExport.h"
#include "LookupComboEditor.h"
#include "PictureComboEditor.h"
#include "PivotGrid.h"
#include "PivotTableSource.h"
#include "PrintHeading.h"
#include "TFrm_DataModule.h"
#include "YearEditor.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// These are the grid's field names. The SQL columns they read are given in startFields.
const QString MonthlyPivotReport::AyField = QStringLiteral("Ay");
const QString MonthlyPivotReport::AylarField = QStringLiteral("Aylar");
const QString MonthlyPivotReport::IslemTarihiField = QStringLiteral("IslemTarihi");
const QString MonthlyPivotReport::OdemeTarihiField = QStringLiteral("OdemeTarihi");
const QString MonthlyPivotReport::TutarField = QStringLiteral("Tutar");

namespace {

constexpr int FilterBarHeight = 64;

// The display modes of "Gösterim".
constexpr int TransactionDates = 1;
// The GOSTERIM field holds one of these values. statement() picks the date column by it, and
// arrangeDateFields picks the shown date field by it.
constexpr int PaymentDates = 2;

// Names of fields in the filter record. The editors bind to them, and the code below reads them
// from Tbl_Sorgu by name.
const QString Year = QStringLiteral("YIL");
const QString Currency = QStringLiteral("PARA_BIRIMI");
const QString Paid = QStringLiteral("ODEME");
const QString Display = QStringLiteral("GOSTERIM");

} // namespace

MonthlyPivotReport::MonthlyPivotReport(const MonthlyPivotDescription &description, QWidget *parent)
    : ReportWindow({description.caption, description.title, Pictures::ButtonIcon::PivotReport, std::nullopt}, parent),
      m_description(description)
{
    // PARA_BIRIMI is declared as text of 10, and every other name in the description's list as an
    // integer.
    for (const QString &name : description.filterFields) {
        if (name == Currency)
            Tbl_Sorgu.addField(name, FieldType::Text, 10);
        else
            Tbl_Sorgu.addField(name, FieldType::Integer);
    }

    // The lists the filters offer (one already open stays as it is).
    for (DataSet TFrm_DataModule::*list : {description.unitList, description.typeList}) {
        // The member pointer picks the list's dataset inside the shared data module.
        DataSet &set = Frm_DataModule->*list;
        if (!set.isActive())
            set.open();
    }

    cxDBPivotGrid1 = new PivotGrid(body());
    cxDBPivotGrid1->setObjectName(QStringLiteral("cxDBPivotGrid1"));
    cxDBPivotGrid1->setFields(startFields(description.amountColumn, description.amountCaption));
    cxDBPivotGrid1->setFilterAreaVisible(false);
    cxDBPivotGrid1->setFilterPopupWidth(150);

    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildFilterBar());
    layout->addWidget(cxDBPivotGrid1, 1);

    // The filter record starts from its defaults: Turkish lira, transaction dates, this
    // year; no unit, type or paid condition.
    Tbl_Sorgu.open();
    // The unit, type and paid fields stay null, so statement() leaves out their conditions until a
    // value is chosen.
    Tbl_Sorgu.edit();
    Tbl_Sorgu.field(Currency).setValue(QStringLiteral("TL"));
    Tbl_Sorgu.field(Display).setValue(TransactionDates);
    Tbl_Sorgu.field(Year).setValue(QDate::currentDate().year());
    Tbl_Sorgu.post();

    // The dataset is bound last, after the fields and the defaults. The destructor unbinds it.
    cxDBPivotGrid1->setDataSet(&Frm_DataModule->Tbl_Rapor);
}

MonthlyPivotReport::~MonthlyPivotReport()
{
    // The shared report dataset outlives the window; the grid stops listening to it.
    cxDBPivotGrid1->setDataSet(nullptr);
}

// At the start, months run across the columns, and the rows show month names with transaction
// dates under them. The payment date waits in the filter area until arrangeDateFields moves it.
// Amounts are summed with the ",0.00" pattern.
PivotFields MonthlyPivotReport::startFields(const QString &amountColumn, const QString &amountCaption)
{
    PivotFields fields;
    fields << PivotField{.name = AyField, .column = QStringLiteral("VAY"), .caption = QStringLiteral("Ay"), .area = PivotArea::Column}
           << PivotField{.name = AylarField, .column = QStringLiteral("AYLAR"), .caption = QStringLiteral("Aylar"),
                         .area = PivotArea::Row, .areaIndex = 0,
                         // A month's name is ordered by its number: " Ocak " before " Şubat ".
                         .sortColumn = QStringLiteral("VAY")}
           << PivotField{.name = IslemTarihiField, .column = QStringLiteral("TARIH"), .caption = QStringLiteral("İşlem Tarihi"),
                         .area = PivotArea::Row, .areaIndex = 1}
           << PivotField{.name = OdemeTarihiField, .column = QStringLiteral("ODEME_TARIHI"), .caption = QStringLiteral("Ödeme Tarihi"),
                         .area = PivotArea::Filter}
           << PivotField{.name = TutarField, .column = amountColumn, .caption = amountCaption, .area = PivotArea::Data,
                         .numberPattern = QStringLiteral(",0.00")};
    return fields;
}

// The bar is filled with the palette's Base colour. Each editor is bound to one field of
// Tbl_Sorgu.
QWidget *MonthlyPivotReport::buildFilterBar()
{
    m_filterBar = new QWidget(body());
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterBar->setFixedHeight(FilterBarHeight);
    m_filterBar->setAutoFillBackground(true);
    QPalette window = m_filterBar->palette();
    window.setColor(QPalette::Window, window.color(QPalette::Base));
    m_filterBar->setPalette(window);

    yearEditor = new YearEditor(&Tbl_Sorgu, Year, m_filterBar);
    yearEditor->setObjectName(QStringLiteral("yearEditor"));
    unitEditor = new LookupComboEditor(&Tbl_Sorgu, m_description.unitField, &(Frm_DataModule->*m_description.unitList),
                                       QStringLiteral("ID"), m_description.unitField, m_filterBar);
    unitEditor->setObjectName(QStringLiteral("unitEditor"));
    typeEditor = new LookupComboEditor(&Tbl_Sorgu, m_description.typeField, &(Frm_DataModule->*m_description.typeList),
                                       QStringLiteral("ID"), m_description.typeField, m_filterBar);
    typeEditor->setObjectName(QStringLiteral("typeEditor"));
    currencyEditor = new PictureComboEditor(&Tbl_Sorgu, Currency, m_filterBar);
    currencyEditor->setObjectName(QStringLiteral("currencyEditor"));
    currencyEditor->addTexts({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"), QStringLiteral("GP")});
    paidEditor = new PictureComboEditor(&Tbl_Sorgu, Paid, m_filterBar);
    paidEditor->setObjectName(QStringLiteral("paidEditor"));
    // "TÜMÜ" stores null, so the paid condition is dropped. The values 1 and 0 are compared with
    // coalesce(ODENDI,0) in statement().
    paidEditor->addValue(QStringLiteral("TÜMÜ"), QVariant());
    paidEditor->addValue(QStringLiteral("ÖDENDİ"), 1);
    paidEditor->addValue(QStringLiteral("ÖDENMEDİ"), 0);
    displayEditor = new PictureComboEditor(&Tbl_Sorgu, Display, m_filterBar);
    displayEditor->setObjectName(QStringLiteral("displayEditor"));
    displayEditor->addValue(QStringLiteral("İŞLEM TARIHI"), TransactionDates);
    displayEditor->addValue(QStringLiteral("ÖDEME TARİHİ"), PaymentDates);
    for (ComboEditor *combo : {static_cast<ComboEditor *>(unitEditor), static_cast<ComboEditor *>(typeEditor),
                               static_cast<ComboEditor *>(currencyEditor), static_cast<ComboEditor *>(paidEditor),
                               static_cast<ComboEditor *>(displayEditor)})
        combo->setClearOnDelete(true);

    // makeListButton parents the button to body(), so it is moved into the bar to sit in the bar's
    // row.
    cxButton1 = makeListButton(QSize(107, 36));
    cxButton1->setParent(m_filterBar);

    auto *row = new QHBoxLayout(m_filterBar);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(10);
    // Each editor gets a label above it, with the label as its buddy, at a height of 21 and the
    // given width. The six widths add up to 690 pixels.
    const auto add = [&](const QString &label, QWidget *editor, int width) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *caption = new QLabel(label, m_filterBar);
        caption->setBuddy(editor);
        editor->setFixedSize(width, 21);
        column->addWidget(caption);
        column->addWidget(editor);
        row->addLayout(column);
    };
    add(QStringLiteral("Yıl Seçim"), yearEditor, 70);
    add(m_description.unitLabel, unitEditor, 160);
    add(m_description.typeLabel, typeEditor, 160);
    add(QStringLiteral("Para Birimi"), currencyEditor, 80);
    add(QStringLiteral("Ödeme"), paidEditor, 100);
    add(QStringLiteral("Gösterim"), displayEditor, 120);
    row->addWidget(cxButton1, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return m_filterBar;
}

// The conditions follow the null tests below. With only the currency and the year set, the
// statement gets just PARA_BIRIMI=:p3 and VYIL=:p5. The names p2–p6 must match the give() calls in
// cxButton1Click.
QStringList MonthlyPivotReport::statement() const
{
    // field() is reached through a non-const reference to the member.
    MemDataSet &filter = const_cast<MemDataSet &>(Tbl_Sorgu);
    const QString &table = m_description.table;
    QStringList lines;
    lines << QStringLiteral("select %1,VAY, ").arg(m_description.amountColumn);
    const qint64 mode = filter.field(Display).asInteger();
    // With a display value other than 1 or 2, no date column is selected.
    if (mode == TransactionDates)
        lines << QStringLiteral(" TARIH, ");
    else if (mode == PaymentDates)
        lines << QStringLiteral(" ODEME_TARIHI, ");
    // VAY, from 1 to 12, becomes the month's name, padded with spaces, as the Aylar column.
    lines << QStringLiteral("case VAY ")
          << QStringLiteral("  when 1 then ' Ocak ' ")
          << QStringLiteral("  when 2 then ' Şubat ' ")
          << QStringLiteral("  when 3 then ' Mart '  ")
          << QStringLiteral("  when 4 then ' Nisan ' ")
          << QStringLiteral("  when 5 then ' Mayıs ' ")
          << QStringLiteral("  when 6 then ' Haziran ' ")
          << QStringLiteral("  when 7 then ' Temmuz ' ")
          << QStringLiteral("  when 8 then ' Ağustos ' ")
          << QStringLiteral("  when 9 then ' Eylül '  ")
          << QStringLiteral("  when 10 then ' Ekim ' ")
          << QStringLiteral("  when 11 then ' Kasım ' ")
          << QStringLiteral("  when 12 then ' Aralık ' ")
          << QStringLiteral(" end Aylar")
          << QStringLiteral(" from %1").arg(table)
          << QStringLiteral(" where 1=1");
    if (!filter.field(m_description.unitField).isNull())
        lines << QStringLiteral(" and %1.%2=:p2").arg(table, m_description.unitField);
    if (!filter.field(Currency).isNull())
        lines << QStringLiteral(" and %1.PARA_BIRIMI=:p3").arg(table);
    // A record whose paid flag was never set is not paid: "ÖDENMEDİ" takes it with the
    // records marked 0.
    if (!filter.field(Paid).isNull())
        lines << QStringLiteral(" and coalesce(%1.ODENDI,0)=:p4").arg(table);
    if (!filter.field(Year).isNull())
        lines << QStringLiteral(" and %1.VYIL=:p5").arg(table);
    if (!filter.field(m_description.typeField).isNull())
        lines << QStringLiteral(" and %1.%2=:p6").arg(table, m_description.typeField);
    lines << QStringLiteral(" ORDER BY VAY");
    return lines;
}

// "Listele": the records of the filter anew in the shared report dataset, which the pivot
// grid reads and adds up.
void MonthlyPivotReport::cxButton1Click()
{
    // A value an editor will not commit stops the listing. Otherwise a pending edit is posted, so
    // the fields read below hold what the user typed.
    if (!BoundEditor::commitAll(m_filterBar))
        return;
    if (Tbl_Sorgu.isEditing())
        Tbl_Sorgu.post();
    // Without a display mode there is no date to show under the months.
    const Field display = Tbl_Sorgu.field(Display);
    if (display.isNull()) {
        Dialogs::inform(this, QStringLiteral("Gösterim seçiniz."), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
        return;
    }
    DataSet &report = Frm_DataModule->Tbl_Rapor;
    // The dataset is closed before its SQL is replaced. Parameters are given after the new SQL,
    // and then the dataset is prepared and opened, in that order.
    report.close();
    report.clearSelectSql();
    report.setSelectSql(statement());
    // A parameter is bound only for a filter that is set, with the same null tests statement()
    // used. So each placeholder in the SQL gets its value.
    const auto give = [&](const QString &param, const QString &field) {
        const Field f = Tbl_Sorgu.field(field);
        if (!f.isNull())
            report.setParam(param, f.value());
    };
    give(QStringLiteral("p2"), m_description.unitField);
    give(QStringLiteral("p3"), Currency);
    give(QStringLiteral("p4"), Paid);
    give(QStringLiteral("p5"), Year);
    give(QStringLiteral("p6"), m_description.typeField);
    // The grid's date fields are arranged before the dataset is reopened.
    arrangeDateFields(static_cast<int>(display.asInteger()));
    report.prepare();
    report.open();
}

// The date field of the display mode is shown and put into the row area, after the fields
// already there unless it is there already (so that the dates stay under the month names);
// the other one is hidden where it stands.
void MonthlyPivotReport::arrangeDateFields(int mode)
{
    // PaymentDates shows the payment date. Every other value, TransactionDates among them, shows
    // the transaction date.
    const QString shown = mode == PaymentDates ? OdemeTarihiField : IslemTarihiField;
    const QString hidden = mode == PaymentDates ? IslemTarihiField : OdemeTarihiField;
    // The grid's field changes are grouped between beginUpdate and endUpdate.
    cxDBPivotGrid1->beginUpdate();
    cxDBPivotGrid1->setFieldVisible(shown, true);
    // On the first payment-date listing, Ödeme Tarihi moves from the filter area into the rows,
    // after Aylar. On later listings it is already there and keeps its place.
    if (cxDBPivotGrid1->field(shown).area != PivotArea::Row)
        cxDBPivotGrid1->moveField(shown, PivotArea::Row);
    cxDBPivotGrid1->setFieldVisible(hidden, false);
    cxDBPivotGrid1->endUpdate();
}

// "Excel'e Aktar >>" and "Yazdır": the pivot as arranged, every group expanded.
ExcelExport::TableMaker MonthlyPivotReport::table()
{
    // The maker runs when print or export needs the table. It waits for the grid's pending
    // computation before taking the result.
    return [this]() -> std::unique_ptr<XlsTableSource> {
        // The file has the sums of the records listed last, not a picture still waiting.
        cxDBPivotGrid1->waitForResult();
        return std::make_unique<PivotTableSource>(cxDBPivotGrid1->result());
    };
}

// The display mode named by its value: the first one's text is written with a plain I,
// which a sentence would not keep.
QString MonthlyPivotReport::displayInWords()
{
    // A null mode, or a value other than 1 or 2, gives an empty string.
    const Field display = Tbl_Sorgu.field(Display);
    if (display.isNull())
        return {};
    switch (display.asInteger()) {
    case TransactionDates: return QStringLiteral("İşlem Tarihi");
    case PaymentDates: return QStringLiteral("Ödeme Tarihi");
    default: return {};
    }
}

QString MonthlyPivotReport::filterInWords()
{
    // YIL is read straight from the record, and an empty year leaves out the "Yıl" part. The unit,
    // type and currency come from the editors' shown texts, and the paid choice goes through
    // FilterWords::choice.
    const QString year = Tbl_Sorgu.field(QStringLiteral("YIL")).asString();
    return FilterWords::join({year.isEmpty() ? QString() : QStringLiteral("Yıl ") + year, unitEditor->currentText(),
                              typeEditor->currentText(), currencyEditor->currentText(),
                              FilterWords::choice(paidEditor->currentText()), displayInWords()});
}
