/*
 * Draws a pie chart with Qt Charts behind the PieDrawing interface, and exports the C entry point
 * that the program looks up by name. The constructor makes the one QPieSeries used for the
 * drawing's whole life. setSlices refills that series and keeps a parallel list of hints, and the
 * hover handler finds a slice's hint by its index in the series.
 */
#include "PieChartDrawing.h"

#include <QChart>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>

namespace {

// Falls back to DejaVu Sans or Liberation Sans where Tahoma is not installed; sizes are in pixels,
// not points.
QFont tahoma(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

// The chart is given to the view as it is made: a view made without one makes a default
// chart, which setChart() would then let go of without deleting.
PieChartDrawing::PieChartDrawing(QWidget *parent)
    : QChartView(new QChart, parent), m_series(new QPieSeries)
{
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundRole(QPalette::Base);

    QChart *c = chart();
    // addSeries gives the chart ownership of the series, so this class never deletes m_series
    // itself.
    c->addSeries(m_series);
    c->setAnimationOptions(QChart::NoAnimation);
    c->setBackgroundRoundness(0);
    c->setBackgroundPen(Qt::NoPen);
    c->setBackgroundBrush(palette().color(QPalette::Base));
    c->setTitleFont(tahoma(13, true));
    c->legend()->setFont(tahoma(11, false));
    c->legend()->setAlignment(Qt::AlignRight);
    c->legend()->setShowToolTips(true);
    m_series->setPieSize(0.8);

    // Shows the hovered slice's hint at the pointer and hides it on leave, so only one hint is
    // shown at a time.
    connect(m_series, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool entered) {
        if (entered)
            QToolTip::showText(QCursor::pos(), sliceHint(slice), this);
        else
            QToolTip::hideText();
    });
}

void PieChartDrawing::setTitle(const QString &title)
{
    chart()->setTitle(title);
}

void PieChartDrawing::setSlices(const QList<PieSliceData> &slices)
{
    m_series->clear();
    // Hints are cleared together with the slices, so that hint i always belongs to slice i.
    m_hints.clear();
    QList<QPieSlice *> made;
    for (const PieSliceData &data : slices) {
        auto *slice = new QPieSlice(data.label, data.value);
        slice->setLabelVisible(false);
        slice->setBrush(data.colour);
        // A border in the background colour keeps neighbouring slices of similar colour apart.
        slice->setBorderColor(palette().color(QPalette::Base));
        made << slice;
        m_hints << data.hint;
    }
    // All slices are appended in one call after the loop, in the same order as m_hints.
    m_series->append(made);
    // The markers for the new slices get the legend's font again each time the slices are
    // replaced.
    for (QLegendMarker *marker : chart()->legend()->markers(m_series))
        marker->setFont(chart()->legend()->font());
}

QString PieChartDrawing::sliceHint(const QPieSlice *slice) const
{
    // indexOf takes a non-const pointer; the const_cast is used only for the lookup.
    const qsizetype index = m_series->slices().indexOf(const_cast<QPieSlice *>(slice));
    return index >= 0 && index < m_hints.size() ? m_hints.at(index) : QString();
}

// extern "C" keeps the name unmangled, so it matches MakePieDrawingSymbol; the signature matches
// MakePieDrawing.
extern "C" Q_DECL_EXPORT PieDrawing *nurvHarcamaMakePieDrawing(QWidget *parent)
{
    return new PieChartDrawing(parent);
}
