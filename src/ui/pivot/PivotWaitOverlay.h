#pragma once

#include <QPixmap>
#include <QWidget>

// What covers the pivot grid while it takes long to recompute: a still picture of the
// grid as it was, with "Lütfen bekleyin..." over it. It takes the mouse, so nothing on the
// grid is changed meanwhile; the rest of the window goes on answering.
class PivotWaitOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit PivotWaitOverlay(QWidget *parent);

    // Covers the parent with the picture.
    void showOver(const QPixmap &picture);
    static QString text();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};
