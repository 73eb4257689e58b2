#pragma once

#include <QWidget>

class GridModel;
class QHeaderView;

// The footer of one band: the model's footer texts under the columns of the band's
// header, following their sizes, moves and sideways scrolling; as tall as its longest
// text's lines. It only paints texts the model has already computed.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    GridFooter(GridModel &model, QHeaderView &header, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The most lines a text of the footer has (sums of several currencies, a line each).
    int lineCount() const;
    void footerChanged();

    GridModel &m_model;
    QHeaderView &m_header;
    int m_lines = 1;
};
