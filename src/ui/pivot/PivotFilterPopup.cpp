/*
 * Shows a popup checklist of a field's values so the user can choose which values the pivot keeps.
 * Item 0 is an "all" item: its tick mirrors the others, and ticking or clearing it sets all of
 * them. Items from 1 on follow the field's values, and m_values holds the value behind each item
 * at one place less. Accepting closes the popup and passes every unticked value to the grid as
 * hidden.
 */
#include "PivotFilterPopup.h"

#include "PivotEngine.h"
#include "PivotGrid.h"
#include "PivotValue.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int MaxHeight = 300;

} // namespace

PivotFilterPopup::PivotFilterPopup(PivotGrid *grid, const QString &fieldName, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_grid(grid), m_name(fieldName)
{
    setObjectName(QStringLiteral("valueFilter"));
    setFrameShape(QFrame::Box);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("values"));
    m_list->setUniformItemSizes(true);
    // The all item is created first, so it is row 0 and every loop over the values starts at 1.
    m_all = new QListWidgetItem(allText(), m_list);
    m_all->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);

    const PivotFields &fields = grid->fields();
    const int index = PivotEngine::fieldIndex(fields, fieldName);
    const PivotField &field = fields.at(index);
    QList<PivotEngine::Value> values;
    // Without an input the list holds only the all item.
    if (const PivotInput *input = grid->input())
        values = PivotEngine::fieldValues(*input, fields, index);
    for (const PivotEngine::Value &v : std::as_const(values)) {
        // An empty value text is shown as emptyText, and that shown text is what isChecked and
        // setChecked look up.
        auto *item = new QListWidgetItem(v.text.isEmpty() ? emptyText() : v.text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        bool hidden = false;
        // A value starts unticked when any hidden value matches it by PivotValue::same.
        for (const QVariant &h : field.hiddenValues)
            hidden = hidden || PivotValue::same(h, v.value);
        item->setCheckState(hidden ? Qt::Unchecked : Qt::Checked);
        m_values.append(v.value);
    }
    // This runs before itemChanged is connected, so filling the list triggers no handler.
    updateAllItem();
    connect(m_list, &QListWidget::itemChanged, this, &PivotFilterPopup::itemChanged);

    m_ok = new QPushButton(QStringLiteral("Tamam"), this);
    m_ok->setObjectName(QStringLiteral("ok"));
    m_cancel = new QPushButton(QStringLiteral("İptal"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton *b : {m_ok, m_cancel})
        b->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &PivotFilterPopup::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);

    const int rows = static_cast<int>(m_list->count());
    const int rowHeight = std::max(m_list->sizeHintForRow(0), fontMetrics().height() + 2);
    // The height fits every row, the list frame, the buttons and the margins, up to MaxHeight.
    // Example: 5 rows of 18 pixels, a frame of 1 and a 24-pixel button give 90 + 2 + 24 + 14 =
    // 130.
    const int height = std::min(MaxHeight, rows * rowHeight + 2 * m_list->frameWidth() + m_ok->sizeHint().height() + 14);
    setFixedSize(grid->filterPopupWidth(), height);
}

QString PivotFilterPopup::emptyText()
{
    return QStringLiteral("(Boş)");
}

QString PivotFilterPopup::allText()
{
    return QStringLiteral("(Tümünü Göster)");
}

QStringList PivotFilterPopup::texts() const
{
    QStringList texts;
    // Values only; the all item is skipped.
    for (int i = 1; i < m_list->count(); ++i)
        texts << m_list->item(i)->text();
    return texts;
}

bool PivotFilterPopup::isChecked(const QString &text) const
{
    for (int i = 1; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == text)
            return m_list->item(i)->checkState() == Qt::Checked;
    return false;
}

void PivotFilterPopup::setChecked(const QString &text, bool checked)
{
    for (int i = 1; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == text)
            m_list->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void PivotFilterPopup::setAllChecked(bool checked)
{
    // Setting the all item's state goes through itemChanged, which spreads it to every value.
    m_all->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void PivotFilterPopup::itemChanged(QListWidgetItem *item)
{
    // m_updating stops the handler from running again for the check changes it makes itself.
    if (m_updating)
        return;
    m_updating = true;
    // Only a ticked or cleared all item is spread to the values. After that, the all item is
    // worked out again from them.
    if (item == m_all && m_all->checkState() != Qt::PartiallyChecked) {
        for (int i = 1; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(m_all->checkState());
    }
    m_updating = false;
    updateAllItem();
}

void PivotFilterPopup::updateAllItem()
{
    int checked = 0;
    for (int i = 1; i < m_list->count(); ++i)
        checked += m_list->item(i)->checkState() == Qt::Checked ? 1 : 0;
    // values leaves out the all item. The button check below covers the first call, which the
    // constructor makes before the buttons exist.
    const int values = m_list->count() - 1;
    m_updating = true;
    // Example with 5 values: 5 ticked gives ticked, 0 gives unticked, and 2 gives partly ticked.
    m_all->setCheckState(checked == values ? Qt::Checked : (checked == 0 ? Qt::Unchecked : Qt::PartiallyChecked));
    m_updating = false;
    // Nothing ticked would leave no record at all: "Tamam" waits for a tick.
    if (m_ok)
        m_ok->setEnabled(checked > 0 || values == 0);
}

void PivotFilterPopup::accept()
{
    QList<QVariant> hidden;
    for (int i = 1; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Checked)
            hidden.append(m_values.at(i - 1));
    // The popup closes before the grid applies the filter, and the grid call uses these copies
    // rather than members.
    const QString name = m_name;
    PivotGrid *grid = m_grid;
    close();
    grid->setHiddenValues(name, hidden);
}
