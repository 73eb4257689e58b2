/*
 * Builds the frame shared by report windows: a title strip holding the print, export and close
 * buttons, a body widget for the subclass's filters and result, and a size that is either fixed or
 * covers the desktop work area. Print and export both go through the subclass's table() and this
 * printHeading(). makeListButton creates the "Listele" button, which runs cxButton1Click, and
 * FormShow runs that once. FormClose closes the filter record and the data module's shared
 * Tbl_Rapor.
 */
#include "ReportWindow.h"

#include "DataSet.h"
#include "Desktop.h"
#include "ErrorGuard.h"
#include "PlatformServices.h"
#include "TablePrint.h"
#include "TFrm_DataModule.h"
#include "TitleStrip.h"
#include "WindowPlacement.h"

#include <QPushButton>
#include <QVBoxLayout>

ReportWindow::ReportWindow(const ReportFrame &frame, QWidget *parent)
    : ModalWindow(parent), Tbl_Sorgu(QStringLiteral("Tbl_Sorgu"), this), m_frame(frame)
{
    setWindowTitle(frame.caption);
    headerStrip = new TitleStrip(Pictures::buttonIcon(frame.picture), frame.title, QPalette::Dark, QPalette::Light, this);
    printButton = new QPushButton(QStringLiteral("Yazdır"), headerStrip);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setFixedSize(75, 25);
    cxButton26 = new QPushButton(QStringLiteral("Excel'e Aktar >>"), headerStrip);
    cxButton26->setObjectName(QStringLiteral("cxButton26"));
    cxButton26->setFixedSize(110, 25);
    cxButton5 = new QPushButton(QStringLiteral("KAPAT"), headerStrip);
    cxButton5->setObjectName(QStringLiteral("cxButton5"));
    cxButton5->setFixedSize(75, 25);
    for (QPushButton *button : {printButton, cxButton26, cxButton5}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }
    headerStrip->addButton(cxButton5);
    headerStrip->addButton(cxButton26);
    headerStrip->addButton(printButton);
    // The print and export handlers run inside ErrorGuard, while "KAPAT" is wired straight to
    // close().
    ErrorGuard::connect(cxButton26, &QPushButton::clicked, this, [this] { cxButton26Click(); });
    ErrorGuard::connect(printButton, &QPushButton::clicked, this, [this] { printClick(); });
    connect(cxButton5, &QPushButton::clicked, this, &QWidget::close);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(headerStrip);
    layout->addWidget(m_body, 1);

    // Without a client size, the work area is read once here and kept, so placeWindow later covers
    // the same rectangle.
    if (frame.clientSize) {
        setFixedSize(*frame.clientSize);
    } else {
        m_workArea = Platform::services().desktop.workArea();
        WindowPlacement::coverWorkArea(this, m_workArea);
    }
}

ReportWindow::~ReportWindow() = default;

QPushButton *ReportWindow::makeListButton(QSize size)
{
    // The button starts as a child of the body, and a caller may reparent it into its own bar.
    auto *button = new QPushButton(Pictures::listIcon(), QStringLiteral("Listele"), m_body);
    button->setObjectName(QStringLiteral("cxButton1"));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(size);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    ErrorGuard::connect(button, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    return button;
}

void ReportWindow::placeWindow()
{
    // A window of fixed size is centred on the main window. Any other window covers the work area
    // stored by the constructor.
    if (m_frame.clientSize)
        WindowPlacement::centreOnMainWindow(this);
    else
        WindowPlacement::coverWorkArea(this, m_workArea);
}

// The report opens on its default filter, never empty.
void ReportWindow::FormShow()
{
    cxButton1Click();
}

PrintHeading ReportWindow::printHeading()
{
    // Print and export share this heading: the window's caption and the subclass's filter line.
    return PrintHeading::of(m_frame.caption, filterInWords());
}

void ReportWindow::cxButton26Click()
{
    ExcelExport::exportToExcel(this, table(), printHeading());
}

void ReportWindow::printClick()
{
    TablePrint::print(this, table(), printHeading());
}

void ReportWindow::FormClose()
{
    // Both datasets are closed. Tbl_Rapor belongs to the data module, so the next report opens it
    // afresh.
    Tbl_Sorgu.close();
    Frm_DataModule->Tbl_Rapor.close();
}
