#pragma once

#include "PieDrawing.h"

#include <QChartView>

class QPieSeries;
class QPieSlice;

// The pie chart as Qt Charts draws it: a title in Tahoma, the legend on the right naming
// the slices, no marks on the slices, a hint on the slice under the pointer. It draws what
// it is given and knows nothing of datasets (DataPieChart works the slices out).
class PieChartDrawing : public QChartView, public PieDrawing
{
    Q_OBJECT
public:
    explicit PieChartDrawing(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void setTitle(const QString &title) override;
    void setSlices(const QList<PieSliceData> &slices) override;

    QPieSeries *series() const { return m_series; }
    // The hint of a slice of series(); empty for any other.
    QString sliceHint(const QPieSlice *slice) const;

private:
    QPieSeries *m_series;
    QStringList m_hints;
};
