#include "LookupEditor.h"

#include "DataGrid.h"
#include "DataSet.h"
#include "Dialogs.h"
#include "ErrorGuard.h"
#include "TFrm_DataModule.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *makeButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(80, 25);
    // The window's own keys move through the grid; a button is pressed, never defaulted.
    button->setAutoDefault(false);
    return button;
}

} // namespace

LookupEditor::LookupEditor(const LookupListDescription &description, QWidget *parent)
    : FixedDialog(description.caption, QSize(382, 360), parent), m_description(description)
{
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({
        GridColumn{.caption = m_description.nameCaption, .fieldName = m_description.nameField},
        // Hidden, only to put the newest entry on top.
        GridColumn{.caption = QStringLiteral("ID"), .fieldName = QStringLiteral("ID"), .visible = false},
    });
    cxGrid1->setReadOnly(false);
    cxGrid1->setColumnsFillWidth(true);
    cxGrid1->setHeaderHeight(23);
    cxGrid1->setEnterMovesToNextCell(true);
    cxGrid1->setDataSet(&list());
    cxGrid1->sortBy(1, Qt::DescendingOrder);

    cxButton3 = makeButton(QStringLiteral("Kayıt Ekle"), "cxButton3", this);
    cxButton4 = makeButton(QStringLiteral("Sil"), "cxButton4", this);
    cxButton1 = makeButton(QStringLiteral("Kaydet"), "cxButton1", this);
    cxButton2 = makeButton(QStringLiteral("İptal"), "cxButton2", this);
    ErrorGuard::connect(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    ErrorGuard::connect(cxButton4, &QPushButton::clicked, this, [this] { cxButton4Click(); });
    ErrorGuard::connect(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ErrorGuard::connect(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    bar->setSpacing(6);
    bar->addWidget(cxButton3);
    bar->addWidget(cxButton4);
    bar->addStretch();
    bar->addWidget(cxButton1);
    bar->addWidget(cxButton2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(bar);
}

DataSet &LookupEditor::list() const
{
    return Frm_DataModule->*m_description.list;
}

void LookupEditor::FormShow()
{
    if (!list().isActive())
        list().open();
    cxGrid1->setFocus();
}

void LookupEditor::FormClose()
{
    cxGrid1->clearFilter();
}

// "Kayıt Ekle": a new entry, posted at once with an empty name, ready for its name.
void LookupEditor::cxButton3Click()
{
    cxGrid1->clearFilter();
    cxGrid1->finishEditing();
    list().insert();
    list().post();
    cxGrid1->focusCell(m_description.nameField);
}

// "Sil": an entry that no ledger record uses is deleted after a question, and the delete
// commits at once, with everything else pending in the lookup lists' transaction.
void LookupEditor::cxButton4Click()
{
    if (list().isEmpty()) {
        Dialogs::inform(this, QStringLiteral("Kayıt Bulunamadı !"), QStringLiteral("Bilgi"), Dialogs::Icon::Information);
        return;
    }
    cxGrid1->finishEditing();
    if (entryInUse(list().field(QStringLiteral("id")).value())) {
        Dialogs::inform(this, QStringLiteral("İşlem gören kayıt silinemez !"), QStringLiteral("Bilgi"),
                        Dialogs::Icon::Information);
        return;
    }
    if (Dialogs::ask(this, QStringLiteral("Silme İşlemini Onaylıyor musunuz?"), QStringLiteral("Onay"),
                     Dialogs::Icon::Warning, Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
        return;
    // A name being typed into the row goes with it.
    list().remove();
    list().transaction().commitRetaining();
}

// The searches run in the cards' transaction, so a record a card has posted but not yet
// saved counts as a use too.
bool LookupEditor::entryInUse(const QVariant &key)
{
    Query &search = Frm_DataModule->Tbl_Tmp;
    bool used = false;
    for (const QStringList &lines : std::as_const(m_description.usageSearches)) {
        search.close();
        search.clearSql();
        for (const QString &line : lines)
            search.addLine(line);
        search.setParam(QStringLiteral("p1"), key);
        search.execQuery();
        used = used || search.recordCount() > 0;
    }
    search.close();
    return used;
}

// "Kaydet": the current row is written back, everything pending is committed.
void LookupEditor::cxButton1Click()
{
    cxGrid1->finishEditing();
    // An empty list has no row to write back; there is still the commit to make.
    if (list().hasCurrentRecord()) {
        list().edit();
        list().post();
    }
    list().transaction().commitRetaining();
    closeWindow();
}

// "İptal": every change since the last commit is undone and the list shows the committed
// rows again, in this window and in the cards' drop-downs.
void LookupEditor::cxButton2Click()
{
    cancelChanges();
    closeWindow();
}

void LookupEditor::cancelOnOutsideClose()
{
    cancelChanges();
}

void LookupEditor::cancelChanges()
{
    cxGrid1->finishEditing();
    list().cancel();
    list().transaction().rollbackRetaining();
    list().fullRefresh();
}
