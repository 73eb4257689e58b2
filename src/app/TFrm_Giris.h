#pragma once

#include "AppError.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class LinkLabel;

// The login window: picks the company, checks the user name and password against the
// catalogue, opens the company's ledger and the main window, and remembers the login
// when asked.
class TFrm_Giris : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Giris(QWidget *parent = nullptr);
    ~TFrm_Giris() override;

    QComboBox *cxComboBox1;   // company code
    QLineEdit *cxTextEdit1;   // user name
    QLineEdit *cxTextEdit2;   // password
    QCheckBox *cb1;           // remember the login
    QPushButton *cxButton1;   // "&Tamam"
    QPushButton *cxButton2;   // "İ&ptal"
    LinkLabel *Label23;       // web address
    LinkLabel *Label25;       // e-mail address

    void cxButton1Click();
    void cxButton2Click();
    void Label23Click();
    void Label25Click();

    // Whether the showing steps (catalogue, company list, remembered login) have run.
    bool formShown() const { return m_formShown; }

    // The catalogue a remembered login belongs to (its keychain entry names it): the
    // catalogue's file in the database folder, a local one as an absolute path, so that
    // a folder written another way in Db_Ayar.ini still finds the same entry.
    static QString rememberedCatalogue(const QString &databaseFolder);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void runFormShow();
    void openCatalogue();
    void logIn();
    void buildLayout();

    bool m_shown = false;
    bool m_formShowQueued = false;
    bool m_formShown = false;
    // Why the catalogue could not be opened when the window was shown.
    std::optional<AppError> m_catalogueError;
};

extern TFrm_Giris *Frm_Giris;
