#include "GridDelegate.h"

#include "GridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

bool toggle(QAbstractItemModel *model, const QModelIndex &index)
{
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, static_cast<int>(checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

} // namespace

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *model = qobject_cast<const GridModel *>(index.model());
    // A read-only grid selects whole rows; only an editable one shows its current cell.
    if (!model || model->isReadOnly())
        option->state &= ~QStyle::State_HasFocus;
    if (!model)
        return;
    const std::optional<GridCellStyle> style = model->cellStyle(index);
    if (!style)
        return;
    if (style->background.isValid())
        option->backgroundBrush = style->background;
    if (style->foreground.isValid())
        option->palette.setColor(QPalette::Text, style->foreground);
    if (style->bold) {
        option->font.setBold(true);
        option->fontMetrics = QFontMetrics(option->font);
    }
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool check = opt.features & QStyleOptionViewItem::HasCheckIndicator;
    const bool picture = opt.features & QStyleOptionViewItem::HasDecoration;
    if (!check && !picture) {
        styleOf(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    // The style would put them at the left; the columns show them centred.
    QStyle *style = styleOf(opt);
    QStyleOptionViewItem panel = opt;
    panel.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                        | QStyleOptionViewItem::HasDisplay);
    panel.text.clear();
    panel.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, opt.widget);
    if (check) {
        QStyleOptionViewItem box = opt;
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, opt.widget),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, &opt, opt.widget));
        box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, size, opt.rect);
        box.state = (opt.state & ~QStyle::State_HasFocus)
                    | (opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
    } else {
        const QIcon::Mode mode = opt.state & QStyle::State_Selected ? QIcon::Selected : QIcon::Normal;
        opt.icon.paint(painter, QStyle::alignedRect(opt.direction, Qt::AlignCenter, opt.decorationSize, opt.rect),
                       Qt::AlignCenter, mode);
    }
}

QString GridDelegate::cutOffText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return {};
    QStyle *style = styleOf(opt);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).width() - 2 * margin;
    return opt.fontMetrics.horizontalAdvance(opt.text) > room ? opt.text : QString();
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = m_cellHints ? cutOffText(option, index) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    if (!(model->flags(index) & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // The whole cell is the check box's target, as the box is drawn in its middle.
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
        return toggle(model, index);
    }
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        return toggle(model, index);
    }
    default:
        return false;
    }
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    m_editor = editor;
    return editor;
}

void GridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::finishEditing()
{
    if (QWidget *editor = m_editor) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GridDelegate::eventFilter(QObject *object, QEvent *event)
{
    const bool handled = QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The base class commits and closes the editor once the key is done; the grid
        // moves on after that.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            QMetaObject::invokeMethod(this, &GridDelegate::enterPressed, Qt::QueuedConnection);
    }
    return handled;
}
