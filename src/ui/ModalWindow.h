#pragma once

#include <QDialog>

// A modal window of the program: its showing and closing steps run inside the error
// guard each time it shows and closes. The lists and reports close on Escape, which the
// window sees before its controls do (drop-downs and the calendar, windows of their own,
// keep theirs); editing windows turn that off and close only through their buttons.
class ModalWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ModalWindow(QWidget *parent = nullptr,
                         Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                 | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    ~ModalWindow() override;

    // What the window does each time it shows, and when it closes however it closes.
    virtual void FormShow() {}
    virtual void FormClose() {}

protected:
    void setClosesOnEscape(bool closes) { m_escapeCloses = closes; }
    // Where the window stands; called each time it shows, before FormShow.
    virtual void placeWindow() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_escapeCloses = true;
};
