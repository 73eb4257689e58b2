#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

// Notes, on the clock, when the widget it watches is first painted: installed as an event
// filter on a grid's viewport, it tells when the first screen of rows was on the screen.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QElapsedTimer &clock) : m_clock(clock) {}
    double paintedMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paintedMs < 0) {
            // The painting runs when this returns; the moment after it is the next turn.
            QTimer::singleShot(0, this, [this] {
                if (paintedMs < 0)
                    paintedMs = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer &m_clock;
};
