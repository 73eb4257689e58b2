#pragma once

#include "RecurringPosting.h"

#include <QMainWindow>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QAction;
class SearchBox;

// The main window: sets the process-wide formats, covers the desktop's work area, and
// opens the lists, the reports, the settings windows and the about window.
class TFRMANAFORM : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFRMANAFORM(QWidget *parent = nullptr);
    ~TFRMANAFORM() override;

    QToolButton *cxButton1; // "Harcamalar"
    QToolButton *cxButton2; // "Tahsilatlar"
    QToolButton *cxButton3; // "Harcama Rapor 1"
    QToolButton *cxButton4; // "Tahsilat Rapor 1"
    QToolButton *cxButton5; // "Harcama Rapor 2"
    QToolButton *cxButton6; // "Tahsilat Rapor 2"
    QToolButton *cxButton7; // "Rapor 1"
    QToolButton *cxButton8; // "Rapor 2"
    QToolBar *dxBarManager1Bar1;
    QToolButton *dxBarLargeButton9; // "Ayarlar"
    QToolButton *recurringButton;   // "Düzenli İşlemler"
    QToolButton *dxBarLargeButton3; // "Hakkında"
    QToolButton *dxBarLargeButton1; // "Programdan Çıkış"
    SearchBox *searchBox;           // "Ara" over expenses and collections (Ctrl+F)
    QMenu *pm_ayarlar;
    QAction *dxBarButton1;          // "Kullanıcı Tanımları"
    QAction *dxBarButton2;          // "Şirketim"
    QAction *dxBarButton3;          // "Yedekle"
    QAction *dxBarButton4;          // "Yedekten Geri Yükle…"

    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void dxBarButton4Click();
    void dxBarLargeButton1Click();
    void dxBarLargeButton3Click();
    void dxBarLargeButton9Click();

    // The line at the window's foot after the recurring entries were posted: what was
    // posted (and what the posting has to say), with "Kayıtları Gör" opening the records.
    void showRecurringPosting(const RecurringPosting::Result &result);
    QLabel *postingLine = nullptr;
    QToolButton *postingButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void buildBar();
    void buildButtons();

    QRect m_workArea;
    RecurringPosting::Result m_lastPosting;
};

extern TFRMANAFORM *FRMANAFORM;
