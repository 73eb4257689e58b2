#pragma once

#include <QDialog>

class QPushButton;

// The about window: the product's name and version and the maker's contact details, on a
// white card without a title bar. "&Kapat" or Escape closes it.
class TFRMHAKKINDA : public QDialog
{
    Q_OBJECT
public:
    explicit TFRMHAKKINDA(QWidget *parent = nullptr);
    ~TFRMHAKKINDA() override;

    QPushButton *cxButton2; // "&Kapat"

    void cxButton2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

extern TFRMHAKKINDA *FRMHAKKINDA;
