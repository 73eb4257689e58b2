#include "RecordCard.h"

#include "AmountLimit.h"
#include "ButtonBar.h"
#include "CheckEditor.h"
#include "CurrencyEditor.h"
#include "DataSet.h"
#include "DateEditor.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "LookupComboEditor.h"
#include "Money.h"
#include "Pictures.h"
#include "RightsCheck.h"
#include "TFrm_DataModule.h"
#include "TextComboEditor.h"
#include "TextEditor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 25;
constexpr int kDateWidth = 100;
constexpr int kAmountWidth = 130;
constexpr int kCurrencyWidth = 70;

bool standsBeside(const CardField &field)
{
    return field.editor == CardField::Editor::Currency || field.editor == CardField::Editor::Flag;
}

} // namespace

RecordCard::RecordCard(const CardDescription &description, QWidget *parent)
    : FixedDialog(description.caption, description.clientSize, parent), m_description(description)
{
    bt_yeni = makeBarButton(QStringLiteral("Yeni"), "bt_yeni", this);
    bt_kaydet = makeBarButton(QStringLiteral("Kaydet"), "bt_kaydet", this);
    cxButton8 = makeBarButton(QStringLiteral("İptal"), "cxButton8", this);
    ErrorGuard::connect(bt_yeni, &QPushButton::clicked, this, [this] { bt_yeniClick(); });
    ErrorGuard::connect(bt_kaydet, &QPushButton::clicked, this, [this] { bt_kaydetClick(); });
    ErrorGuard::connect(cxButton8, &QPushButton::clicked, this, [this] { cxButton8Click(); });

    for (const CardField &field : std::as_const(m_description.fields))
        m_editors.insert(field.column.toUpper(), makeEditor(field));
    buildLayout();

    // Tab order: the fields as the description lists them, then the bar's buttons. The
    // lookup buttons stay out of it.
    QWidget *previous = nullptr;
    for (const QString &column : std::as_const(m_description.tabOrder)) {
        QWidget *editor = editorOf(column);
        if (previous)
            setTabOrder(previous, editor);
        previous = editor;
    }
    for (QWidget *button : {static_cast<QWidget *>(bt_yeni), static_cast<QWidget *>(bt_kaydet),
                            static_cast<QWidget *>(cxButton8)}) {
        setTabOrder(previous, button);
        previous = button;
    }
}

RecordCard::~RecordCard() = default;

DataSet &RecordCard::card() const
{
    return cardDataSet(m_description.kind);
}

QWidget *RecordCard::editorOf(const QString &column) const
{
    BoundEditor *editor = m_editors.value(column.toUpper());
    return editor ? editor->widget() : nullptr;
}

QPushButton *RecordCard::lookupButton(const QString &name) const
{
    return m_lookupButtons.value(name);
}

BoundEditor *RecordCard::makeEditor(const CardField &field)
{
    DataSet *set = &card();
    switch (field.editor) {
    case CardField::Editor::Date:
        return new DateEditor(set, field.column, this);
    case CardField::Editor::Text:
        return new TextEditor(set, field.column, this);
    case CardField::Editor::Lookup: {
        auto *editor = new LookupComboEditor(set, field.column, &(Frm_DataModule->*field.list), QStringLiteral("ID"),
                                             field.listField, this);
        auto *button = new QPushButton(this);
        button->setObjectName(field.buttonName);
        button->setIcon(Pictures::openFolderIcon());
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(32, kRowHeight);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        m_lookupButtons.insert(field.buttonName, button);
        ErrorGuard::connect(button, &QPushButton::clicked, this, [this, field] { lookupButtonClick(field); });
        return editor;
    }
    case CardField::Editor::Amount:
        return new CurrencyEditor(set, field.column, this);
    case CardField::Editor::Currency: {
        auto *editor = new TextComboEditor(set, field.column,
                                           {QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EURO"),
                                            QStringLiteral("GP")},
                                           this);
        editor->setClearOnDelete(true);
        return editor;
    }
    case CardField::Editor::Flag: {
        auto *editor = new CheckEditor(set, field.column, this);
        editor->setText(field.label);
        return editor;
    }
    }
    return nullptr;
}

void RecordCard::buildLayout()
{
    auto *fields = new QGridLayout;
    fields->setContentsMargins(10, 8, 10, 4);
    fields->setHorizontalSpacing(6);
    fields->setVerticalSpacing(4);
    fields->setColumnStretch(1, 1);
    QFont bold = font();
    bold.setBold(true);

    int row = -1;
    QHBoxLayout *line = nullptr;   // the row of a date or an amount, with what stands beside it
    QList<QHBoxLayout *> lines;
    for (const CardField &field : std::as_const(m_description.fields)) {
        QWidget *editor = editorOf(field.column);
        editor->setFixedHeight(kRowHeight);
        if (standsBeside(field)) {
            if (field.editor == CardField::Editor::Flag)
                line->addSpacing(16);
            line->addWidget(editor);
            continue;
        }
        ++row;
        auto *label = new QLabel(field.label, this);
        label->setFont(bold);
        label->setBuddy(editor);
        fields->addWidget(label, row, 0);
        switch (field.editor) {
        case CardField::Editor::Text:
            fields->addWidget(editor, row, 1, 1, 2);
            break;
        case CardField::Editor::Lookup:
            fields->addWidget(editor, row, 1);
            fields->addWidget(m_lookupButtons.value(field.buttonName), row, 2);
            break;
        default:
            editor->setFixedWidth(field.editor == CardField::Editor::Amount ? kAmountWidth : kDateWidth);
            line = new QHBoxLayout;
            line->setSpacing(6);
            line->addWidget(editor);
            fields->addLayout(line, row, 1, 1, 2);
            lines.append(line);
            break;
        }
    }
    for (const CardField &field : std::as_const(m_description.fields))
        if (field.editor == CardField::Editor::Currency)
            editorOf(field.column)->setFixedWidth(kCurrencyWidth);
    // Dates and amounts keep their width, at the left.
    for (QHBoxLayout *l : std::as_const(lines))
        l->addStretch();

    // The bar along the bottom: "Yeni" at the left, "Kaydet" and "İptal" at the right.
    QFrame *bar = makeButtonBar(this, bt_yeni, {bt_kaydet, cxButton8});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(fields);
    layout->addStretch();
    layout->addWidget(bar);
}

void RecordCard::FormShow()
{
    for (DataSet TFrm_DataModule::*list : std::as_const(m_description.lookupLists)) {
        DataSet &lookup = Frm_DataModule->*list;
        if (!lookup.isActive())
            lookup.open();
    }
    editorOf(m_description.tabOrder.constFirst())->setFocus();
}

// Whatever is still pending in the record goes with the dataset; the transaction is left
// as the buttons left it.
void RecordCard::FormClose()
{
    card().close();
}

void RecordCard::lookupButtonClick(const CardField &field)
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    field.openEditor();
}

// "Yeni": the shown record is written (not committed), once it is complete, and a further
// new, empty record is started and posted at once.
void RecordCard::bt_yeniClick()
{
    if (!RightsCheck::allowed(this, RightsCheck::Add))
        return;
    if (!BoundEditor::commitAll(this) || !recordIsComplete())
        return;
    editorOf(m_description.tabOrder.constFirst())->setFocus();
    card().refreshCurrent();
    card().insert();
    // TL, as a record the list starts: one left without a currency counts in the lists'
    // totals and in no report.
    card().field(QStringLiteral("PARA_BIRIMI")).setValue(QStringLiteral("TL"));
    card().post();
    // The emptied date shows its bare mask with the cursor at its end, where typing goes
    // nowhere: select it, so that the new record's date can be typed straight away.
    focusField(m_description.tabOrder.constFirst());
}

// "Kaydet": once the shown record is complete, everything posted in the cards' transaction
// since its last commit becomes permanent, the list shows it, and the window closes.
void RecordCard::bt_kaydetClick()
{
    if (!BoundEditor::commitAll(this) || !recordIsComplete())
        return;
    card().post();
    card().transaction().commitRetaining();
    DataSet &list = listDataSet(m_description.kind);
    if (list.isActive())
        list.fullRefresh();
    closeWindow();
}

QString RecordCard::amountColumn() const
{
    for (const CardField &field : m_description.fields)
        if (field.editor == CardField::Editor::Amount)
            return field.column;
    return {};
}

// A record without a date falls outside every listed period and every report, and one
// without an amount adds nothing while its card showed 0,00. A zero amount is taken as
// none: the card shows an empty amount as 0,00 too, so the user cannot tell them apart.
// An amount beyond AmountLimit could make the reports' sums overflow.
// Every record the card writes passes here: the card's "Yeni" writes the shown one, and
// "Kaydet" the last.
bool RecordCard::recordIsComplete()
{
    DataSet &record = card();
    if (!record.hasCurrentRecord())
        return true;
    if (record.field(QStringLiteral("TARIH")).isNull()) {
        refuse(QStringLiteral("Tarih giriniz."), QStringLiteral("TARIH"));
        return false;
    }
    const QString amount = amountColumn();
    const Field value = record.field(amount);
    if (value.isNull() || value.asMoney().isZero()) {
        refuse(QStringLiteral("Tutar giriniz."), amount);
        return false;
    }
    if (!AmountLimit::allows(value.asMoney())) {
        refuse(AmountLimit::refusal(), amount);
        return false;
    }
    return true;
}

void RecordCard::refuse(const QString &text, const QString &column)
{
    Dialogs::show(this, text);
    focusField(column);
}

void RecordCard::focusField(const QString &column)
{
    QWidget *editor = editorOf(column);
    editor->setFocus(Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
}

// "İptal": every record posted since the last commit (the one the list prepared, those
// started here) and every change is undone.
void RecordCard::cxButton8Click()
{
    cancelRecords();
    closeWindow();
}

void RecordCard::cancelOnOutsideClose()
{
    cancelRecords();
}

void RecordCard::cancelRecords()
{
    card().cancel();
    card().transaction().rollbackRetaining();
}

// The window sees Enter before its controls do.
bool RecordCard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Drop-downs and the calendar are windows of their own and keep their Enter.
        if (enter && static_cast<QWidget *>(watched)->window() == this) {
            focusNextChild();
            return true;
        }
    }
    return FixedDialog::eventFilter(watched, event);
}
