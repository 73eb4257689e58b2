#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// Draws the cells of a DataGrid: no focus rectangle in a read-only grid, the window's
// cell styles, centred check boxes and pictures. Shows a cut-off cell's whole text as a
// hint, toggles the check boxes of editable columns and tells the grid when Enter closed
// an editor.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setCellHints(bool on) { m_cellHints = on; }
    bool cellHints() const { return m_cellHints; }
    // The cell's whole text when it is wider than the cell, else empty.
    QString cutOffText(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // Writes an open editor's text into the record and closes the editor.
    void finishEditing();

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

signals:
    // Enter closed an editor (after its text was written and the record posted).
    void enterPressed();

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool m_cellHints = false;
    mutable QPointer<QWidget> m_editor;
};
