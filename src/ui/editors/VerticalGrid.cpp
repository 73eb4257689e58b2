/*
 * Lays out one record as a stack of row strips in a scroll area, each a caption beside an editor's
 * widget or a bold category caption alone, kept in m_rows in the order added. The grid filters key
 * presses on every editor widget, so Enter, Tab and Shift+Tab commit that editor and then move to
 * the next row that takes the focus. applyOptions sets read-only, focus and emphasis from a row's
 * options. It restores the editor's own focus policy from a dynamic property saved when the row
 * was added.
 */
#include "VerticalGrid.h"

#include "BoundEditor.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int MinimumRowHeight = 20;
// Dynamic property on each editor widget that holds the focus policy the widget had when it was
// added. It is restored whenever NotFocusable is cleared.
const char *const FocusPolicyProperty = "verticalGridFocusPolicy";

// A row is a strip of the grid-line colour with a one-pixel gap below and between its
// cells, so the cells' own backgrounds draw the lines between them.
QWidget *rowStrip(QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Mid);
    auto *layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);
    return strip;
}

QLabel *cellLabel(const QString &text, QPalette::ColorRole background, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(background);
    label->setIndent(4);
    label->setMinimumHeight(MinimumRowHeight);
    return label;
}

// Turns off the frame of a line edit, combo box or spin box, so only the cell background and the
// strip's gaps outline it. Other widget kinds are left as they are.
void dropFrame(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setFrame(false);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        combo->setFrame(false);
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(editor))
        spin->setFrame(false);
}

} // namespace

VerticalGrid::VerticalGrid(QWidget *parent)
    : QScrollArea(parent), m_body(new QWidget), m_layout(new QVBoxLayout(m_body))
{
    m_body->setBackgroundRole(QPalette::Base);
    m_body->setAutoFillBackground(true);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays last: rows are inserted at count()−1, above it, so they pack at the top
    // and spare height gathers below them.
    m_layout->addStretch(1);
    setWidget(m_body);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area itself is no tab stop; the focus goes straight into the editors.
    setFocusPolicy(Qt::NoFocus);
}

void VerticalGrid::setCaptionWidth(int pixels)
{
    m_captionWidth = pixels;
    // Category captions have no fixed width and fill their strip alone, so only editor rows take
    // the new width.
    for (const Row &row : std::as_const(m_rows))
        if (row.editor)
            row.caption->setFixedWidth(pixels);
}

int VerticalGrid::addCategory(const QString &caption)
{
    Row row;
    row.line = rowStrip(m_body);
    row.caption = cellLabel(caption, QPalette::ToolTipBase, row.line);
    QFont bold = row.caption->font();
    bold.setBold(true);
    row.caption->setFont(bold);
    row.caption->setFocusPolicy(Qt::NoFocus);
    row.line->layout()->addWidget(row.caption);
    // Inserted above the trailing stretch. The returned index counts category rows too, as every
    // row is in m_rows.
    m_layout->insertWidget(m_layout->count() - 1, row.line);
    m_rows.append(row);
    return rowCount() - 1;
}

int VerticalGrid::addRow(const QString &caption, BoundEditor *editor, RowOptions options)
{
    Row row;
    row.line = rowStrip(m_body);
    row.caption = cellLabel(caption, QPalette::Button, row.line);
    row.caption->setFixedWidth(m_captionWidth);
    row.editor = editor;
    row.options = options;

    // Editors without a background of their own (a check box) sit on a cell that has one.
    auto *cell = new QWidget(row.line);
    cell->setAutoFillBackground(true);
    cell->setBackgroundRole(QPalette::Base);
    auto *cellLayout = new QHBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *w = editor->widget();
    w->setParent(cell);
    // Saved before applyOptions may set NoFocus, so the editor's own policy can come back when
    // NotFocusable is dropped.
    w->setProperty(FocusPolicyProperty, int(w->focusPolicy()));
    w->setMinimumHeight(MinimumRowHeight);
    dropFrame(w);
    cellLayout->addWidget(w);
    // Key presses on the editor widget reach eventFilter first, which handles Enter and Tab for
    // moving between rows.
    w->installEventFilter(this);

    row.line->layout()->addWidget(row.caption);
    row.line->layout()->addWidget(cell);
    m_layout->insertWidget(m_layout->count() - 1, row.line);
    m_rows.append(row);
    // NoRowOptions is passed as the previous options: a new row has no emphasis to undo, only its
    // own options to apply.
    applyOptions(row, NoRowOptions);
    return rowCount() - 1;
}

QString VerticalGrid::caption(int row) const
{
    return m_rows.at(row).caption->text();
}

int VerticalGrid::rowOf(const QString &fieldName) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows[i].editor && m_rows[i].editor->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void VerticalGrid::setRowVisible(int row, bool visible)
{
    // Kept as a flag for takesFocus, since the strip's isVisible() is also false for every row
    // while the grid itself is hidden.
    m_rows[row].visible = visible;
    m_rows[row].line->setVisible(visible);
}

void VerticalGrid::setRowOptions(int row, RowOptions options)
{
    const RowOptions before = m_rows[row].options;
    m_rows[row].options = options;
    applyOptions(m_rows[row], before);
}

void VerticalGrid::applyOptions(const Row &row, RowOptions before)
{
    if (!row.editor)
        return;
    QWidget *w = row.editor->widget();
    // Read-only state and focus policy are set from the options on every call, so clearing
    // ReadOnly or NotFocusable undoes them.
    row.editor->setReadOnly(row.options & ReadOnly);
    w->setFocusPolicy(row.options & NotFocusable ? Qt::NoFocus
                                                 : Qt::FocusPolicy(w->property(FocusPolicyProperty).toInt()));
    // Blue is set for Text, WindowText and ButtonText so every editor kind shows it. Font and
    // palette are reset only when emphasis was on before, so a font or palette set on an
    // unemphasized editor survives other option changes.
    if (row.options & Emphasized) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
        QPalette blue = w->palette();
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            blue.setColor(role, Qt::blue);
        w->setPalette(blue);
    } else if (before & Emphasized) {
        // Empty ones inherit again from the grid.
        w->setFont(QFont());
        w->setPalette(QPalette());
    }
}

bool VerticalGrid::takesFocus(int row) const
{
    const Row &r = m_rows.at(row);
    // A hidden or disabled editor, or one whose policy is NoFocus, is passed over by Enter and
    // Tab.
    return r.editor && r.visible && r.editor->widget()->focusPolicy() != Qt::NoFocus
        && r.editor->widget()->isEnabled();
}

int VerticalGrid::nextRow(int from, int step) const
{
    // Stops at either end. For example, from row 3 with step −1 it tries rows 2, 1 and 0, then
    // gives -1.
    for (int row = from + step; row >= 0 && row < rowCount(); row += step)
        if (takesFocus(row))
            return row;
    return -1;
}

void VerticalGrid::focusRow(int row)
{
    if (row < 0 || row >= rowCount() || !m_rows[row].editor)
        return;
    QWidget *w = m_rows[row].editor->widget();
    // With no margin, the whole strip, caption included, is scrolled into view before the focus
    // moves.
    ensureWidgetVisible(m_rows[row].line, 0, 0);
    w->setFocus(Qt::TabFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
}

int VerticalGrid::rowOfWidget(const QObject *widget) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (m_rows[i].editor && m_rows[i].editor->widget() == widget)
            return i;
    return -1;
}

int VerticalGrid::currentRow() const
{
    // Walks up from the focus widget, so focus in a child of an editor, such as an editable
    // combo's line edit, still finds its row.
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (const int row = rowOfWidget(w); row >= 0)
            return row;
    return -1;
}

bool VerticalGrid::commit()
{
    // Rows are committed in order, so an editor that refuses leaves the editors below it
    // uncommitted.
    for (const Row &row : std::as_const(m_rows))
        if (row.editor && !row.editor->commit())
            return false;
    return true;
}

bool VerticalGrid::hasPendingEdit() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const Row &row) { return row.editor && row.editor->hasPendingEdit(); });
}

bool VerticalGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QScrollArea::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is dropped, so the keypad's Enter counts the same as Return.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
    const bool tab = key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
    // Shift+Tab is taken both as Key_Backtab and as Key_Tab with Shift held.
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    const int row = rowOfWidget(watched);
    if (row < 0 || !(enter || tab || backtab))
        return QScrollArea::eventFilter(watched, event);

    // A refused text keeps the focus in its row, for the user to correct it.
    if (!m_rows[row].editor->commit())
        return true;
    // Backtab searches upward, Enter and Tab downward, skipping rows that cannot take the focus.
    const int next = nextRow(row, backtab ? -1 : +1);
    if (next >= 0) {
        focusRow(next);
        return true;
    }
    // Past either end Tab leaves the grid as usual; Enter stays on the last row.
    return enter;
}
