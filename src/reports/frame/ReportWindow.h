#pragma once

#include "ExcelExport.h"
#include "MemDataSet.h"
#include "ModalWindow.h"
#include "Pictures.h"

#include <QRect>
#include <QSize>

#include <optional>

class QPushButton;
class QWidget;
class TitleStrip;

// What sets one report window's frame apart.
struct ReportFrame
{
    QString caption;                    // "Harcamalar"
    QString title;                      // "HARCAMALAR", in the strip across the top
    Pictures::ButtonIcon picture;
    // A fixed client size, centred on the main window; none: the window covers the
    // desktop's work area.
    std::optional<QSize> clientSize;
};

// The frame the report windows share: the strip across the top with the window's picture
// and title, "Yazdır", "Excel'e Aktar >>" and "KAPAT" at its right edge (the first two
// print and export the table the window names, headed by its filter in words); the filter record; "Listele"
// run once when the window shows, so that it never opens empty; Escape and "KAPAT" close
// it; closing closes the filter record and the ledger module's shared report dataset. The
// window's own filters and result go into body().
class ReportWindow : public ModalWindow
{
    Q_OBJECT
public:
    explicit ReportWindow(const ReportFrame &frame, QWidget *parent = nullptr);
    ~ReportWindow() override;

    MemDataSet Tbl_Sorgu;               // the filter record; each window declares its fields
    TitleStrip *headerStrip;
    QPushButton *printButton;           // "Yazdır"
    QPushButton *cxButton26;            // "Excel'e Aktar >>"
    QPushButton *cxButton5;             // "KAPAT"

    void FormShow() override;
    void FormClose() override;
    // "Listele": the report made anew from the filter record.
    virtual void cxButton1Click() = 0;
    // "Excel'e Aktar >>": the window's table as a file of the type chosen.
    virtual void cxButton26Click();
    // "Yazdır": the window's table in the print preview.
    void printClick();

    // The table the buttons write and print (the grid as shown, the pivot expanded).
    virtual ExcelExport::TableMaker table() = 0;
    // The filters of the report as the window shows them, in a line of words for the
    // heading of the printed pages ("01.12.2026 – 31.12.2026, TL, İşlem Tarihi, Tümü").
    virtual QString filterInWords() = 0;
    // The heading of the printed pages and the PDF: the company, the window's caption and
    // the filter.
    virtual PrintHeading printHeading();

protected:
    // Where the window's filters and result go, under the strip.
    QWidget *body() const { return m_body; }
    // The big "Listele" button, with its picture, sized as the window shows it; its click
    // runs cxButton1Click inside the error guard.
    QPushButton *makeListButton(QSize size);

    void placeWindow() override;

private:
    ReportFrame m_frame;
    QWidget *m_body;
    QRect m_workArea;
};
