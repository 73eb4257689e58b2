#pragma once

#include "GridColumn.h"
#include "LedgerKind.h"
#include "MemDataSet.h"
#include "ModalWindow.h"
#include "Pictures.h"

#include <QPalette>
#include <QStringList>
#include <QVariant>

#include <functional>

class DataGrid;
class DateEditor;
class LookupComboEditor;
class QLabel;
class QPushButton;
class QWidget;
class SearchBox;

// What sets one list apart from the other.
struct ListDescription
{
    LedgerKind kind;
    QString caption;                    // "Harcamalar"
    QString title;                      // "HARCAMALAR", in the strip across the top
    QPalette::ColorRole titleBackground;
    QPalette::ColorRole titleText;
    Pictures::ButtonIcon picture;
    // The statement up to its conditions: the columns, the table and the lookup joins.
    QStringList listSql;
    // The filter field of the hidden lookup editor, its caption, and the condition it adds
    // when filled (none: the field is never used).
    QString hiddenField;
    QString hiddenCaption;
    QString hiddenCondition;
    // The lookup list opened when the window shows.
    DataSet TFrm_DataModule::*lookupOnShow;
    QList<GridColumn> columns;
    // The amount's field, named in the delete question with the record's currency.
    QString amountField;
    QList<GridSummary> summaries;
    // The card of the records, and whether one is open still.
    void (*openCard)();
    bool (*cardExists)();
    // Whether "Düzenle" says "AÇIK" when a card is still open.
    bool noticeOpenCard = false;
};

// The list of the expenses or collections of a date range, with their total and count,
// from which records are started, copied, opened in their card, deleted one by one or by
// instalment group, generated in instalments and exported. The rows live in the ledger
// module's list dataset; the window keeps only the filter record and its layout. It covers
// the desktop's work area and closes on Escape.
class RecordList : public ModalWindow
{
    Q_OBJECT
public:
    explicit RecordList(const ListDescription &description, QWidget *parent = nullptr);
    ~RecordList() override;

    MemDataSet Tbl_Sorgu;               // the filter record: FTARIH, STARIH and the hidden key
    DataGrid *cxGrid1;
    QPushButton *cxButton1;             // "Listele"
    QPushButton *cxButton5;             // "KAPAT"
    QPushButton *cxButton7;             // "Yeni"
    QPushButton *cxButton36;            // "Kopyala"
    QPushButton *cxButton2;             // "Düzenle"
    QPushButton *cxButton4;             // "Sil"
    QPushButton *cxButton3;             // "Taksit Ekle"
    QPushButton *cxButton26;            // "Excel'e Aktar >>"
    QPushButton *recurringButton;       // "Düzenli Yap"
    QPushButton *printButton;           // "Yazdır"
    DateEditor *firstDateEditor;
    DateEditor *lastDateEditor;
    LookupComboEditor *hiddenEditor;
    SearchBox *searchBox;               // "Ara": Ctrl+F, and Enter opens the search

    void FormShow() override;
    void FormClose() override;
    void cxButton1Click();
    void cxButton7Click();
    void cxButton36Click();
    void cxButton2Click();
    void cxButton4Click();
    void cxButton3Click();
    void cxButton26Click();
    // "Düzenli Yap": a recurring entry made from the selected record, in "Düzenli İşlemler".
    void recurringButtonClick();
    void printClick();
    // The dates listed, in words, for the heading of the printed pages.
    QString filterInWords();

    DataSet &list() const;

    // The record with the key in its card, as "Düzenle" opens it (the search's results
    // open theirs the same way); the rights are the caller's to check.
    static void showInCard(QWidget *parent, const ListDescription &description, const QVariant &id);

    // A grid set up as the list shows its rows (for the benchmarks and the export's tests,
    // which show the same grid without the window).
    static void setUpGrid(DataGrid &grid, const ListDescription &description);

protected:
    void placeWindow() override;

private:
    QWidget *buildFilterPanel();
    QWidget *buildButtonBar();
    // The list is open and has a row to act on; otherwise says so (when open) and false.
    bool hasRowToActOn(const QString &emptyMessage);
    QString describeSelected() const;
    QVariant neighbourKey(const std::function<bool(int row)> &goes);
    void selectKey(const QVariant &key);
    void deleteSelected();
    void deleteGroup(const QString &group);

    ListDescription m_description;
    QWidget *m_filterPanel = nullptr;
    QLabel *m_hiddenLabel = nullptr;
    QRect m_workArea;
};
