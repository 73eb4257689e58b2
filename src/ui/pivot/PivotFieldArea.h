#pragma once

#include "PivotField.h"

#include <QFrame>
#include <QList>
#include <QPoint>

class PivotFieldButton;
class PivotGrid;
class QHBoxLayout;
class QMimeData;

// A strip that holds the headers of the fields of one area of a pivot grid, in their
// order, and takes the headers dragged onto it.
class PivotFieldArea : public QFrame
{
    Q_OBJECT
public:
    PivotFieldArea(PivotGrid *grid, PivotArea area, QWidget *parent);

    PivotArea area() const { return m_area; }
    // Builds the headers anew from the grid's fields.
    void refresh();
    const QList<PivotFieldButton *> &buttons() const { return m_buttons; }
    PivotFieldButton *button(const QString &fieldName) const;
    // Places the headers at these left edges and widths (the row area lines its headers up
    // over the levels they head); empty: side by side.
    void setSlots(const QList<QPair<int, int>> &places);
    // The field a header dropped at x would go before; empty: after the last.
    QString fieldBefore(int x) const;
    // The text shown while the area is empty.
    void setHint(const QString &hint) { m_hint = hint; update(); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool accepts(const QMimeData *data) const;
    void placeButtons();

    PivotGrid *m_grid;
    PivotArea m_area;
    QList<PivotFieldButton *> m_buttons;
    QList<QPair<int, int>> m_places;
    QString m_hint;
    int m_dropX = -1;   // where a dragged header would go, while one is over the area
};

// The header of one field: its caption, a small arrow for the order of its values and,
// for fields that group, the drop-down of its value filter. Pressing and dragging it moves
// the field; a click orders its values the other way round.
class PivotFieldButton : public QWidget
{
    Q_OBJECT
public:
    PivotFieldButton(PivotGrid *grid, const PivotField &field, QWidget *parent);

    const QString &fieldName() const { return m_name; }
    QSize sizeHint() const override;
    // The part that opens the value filter drop-down.
    QRect filterButtonRect() const;
    bool hasFilterButton() const { return m_filterable; }

    // The MIME type the headers are dragged as, and what a drag of this header carries.
    static QString mimeType();
    QMimeData *makeMimeData() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void startDrag();

    PivotGrid *m_grid;
    QString m_name;
    QString m_caption;
    PivotArea m_area;
    bool m_descending = false;
    bool m_filtered = false;
    bool m_filterable = false;
    QPoint m_pressAt;
    bool m_pressed = false;
};
