#pragma once

#include "FixedDialog.h"
#include "LedgerKind.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QStringList>

class BoundEditor;
class QPushButton;

// One field of a card, as the card shows it.
struct CardField
{
    enum class Editor { Date, Text, Lookup, Amount, Currency, Flag };

    Editor editor;
    QString column;
    // The bold caption at the left; the currency and the paid flag stand beside the field
    // before them and have none (the flag's text is its check box's caption).
    QString label;
    // Lookups: the list the drop-down offers, the name it shows, the button beside it and
    // the list's editor that button opens.
    DataSet TFrm_DataModule::*list = nullptr;
    QString listField{};
    QString buttonName{};
    void (*openEditor)() = nullptr;
};

// What sets one card apart from the other.
struct CardDescription
{
    LedgerKind kind;
    QString caption;
    QSize clientSize;
    QList<CardField> fields;    // top to bottom
    QStringList tabOrder;       // the columns, in the order Tab and Enter visit them
    // The lookup lists to open when the card shows, in this order.
    QList<DataSet TFrm_DataModule::*> lookupLists;
};

// The entry card of one ledger record: every field of the card dataset's current record
// in its editor, the lookup buttons that open the lists' editors, and "Yeni", "Kaydet",
// "İptal". The record and every record started here wait uncommitted in the cards'
// transaction: "Kaydet" commits them all and re-reads the list, "İptal" rolls them all back.
// Enter acts as Tab throughout the window, so it never presses a button.
class RecordCard : public FixedDialog
{
    Q_OBJECT
public:
    explicit RecordCard(const CardDescription &description, QWidget *parent = nullptr);
    ~RecordCard() override;

    QPushButton *bt_yeni;
    QPushButton *bt_kaydet;
    QPushButton *cxButton8;   // "İptal"

    void FormShow() override;
    void FormClose() override;
    void bt_yeniClick();
    void bt_kaydetClick();
    void cxButton8Click();
    void lookupButtonClick(const CardField &field);

    DataSet &card() const;
    // The editor of a column (case-insensitive), and a lookup's button by its name.
    QWidget *editorOf(const QString &column) const;
    QPushButton *lookupButton(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void cancelOnOutsideClose() override;

private:
    BoundEditor *makeEditor(const CardField &field);
    void buildLayout();
    void cancelRecords();
    // Whether the shown record may be written: it has a date and an amount, and the amount
    // is within AmountLimit. If not, says what is wrong and puts the focus on that field.
    bool recordIsComplete();
    void refuse(const QString &text, const QString &column);
    // Puts the focus into the field's editor with its text selected, so that typing
    // replaces it, whether or not the focus was there already.
    void focusField(const QString &column);
    QString amountColumn() const;

    CardDescription m_description;
    QMap<QString, BoundEditor *> m_editors;      // by upper-case column
    QMap<QString, QPushButton *> m_lookupButtons;
};
