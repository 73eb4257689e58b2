#pragma once

#include "PieDrawing.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class DataSet;

// A pie chart over the rows of a dataset: a slice per row, labelled by one field and as
// large as another, in the Turkish alphabet's order of the labels (the order the report
// grids show their groups in; a row without a label first). The chart follows the dataset: it is
// worked out anew when the dataset is opened, closed or re-read, but only while it is shown,
// so a report whose chart tab is behind its grid does no work for it. A row without a
// label makes the slice "(Tanımsız)"; a share of a whole cannot be negative, so rows
// whose value is empty, zero or negative make no slice (the grid still lists them). The
// slices carry no marks; the legend names them and a hint on a slice gives its amount.
// The drawing itself comes from the chart module, loaded when the chart is first shown.
class DataPieChart : public QWidget
{
    Q_OBJECT
public:
    explicit DataPieChart(QWidget *parent = nullptr);
    ~DataPieChart() override;

    // Not owned; nullptr draws nothing.
    void setDataSet(DataSet *dataSet);
    // The fields the slices take their labels and sizes from (case-insensitive).
    void setSources(const QString &labelField, const QString &valueField);
    const QString &labelField() const { return m_labelField; }
    const QString &valueField() const { return m_valueField; }

    void setTitle(const QString &title);

    // The slices' labels and amounts as text (",0.00"), in slice order, as the dataset
    // now gives them (worked out first if they are out of date).
    QStringList sliceLabels();
    QStringList sliceAmounts();
    // The slices as drawn (worked out first if they are out of date).
    QList<PieSliceData> slices();

    // The drawing's widget, the module loaded and the slices brought up to date first.
    // Throws AppError when the module cannot be loaded.
    QWidget *drawing();

    static QString emptyLabel();
    // The colour of the n-th slice: neighbours differ clearly.
    static QColor sliceColour(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dataChanged();
    // Works the slices out now if they are out of date and hands them to the drawing; an
    // error (of the data layer, or the module missing) is shown.
    void bringUpToDate();
    void rebuild();
    PieDrawing &ensureDrawing();

    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    QString m_labelField;
    QString m_valueField;
    QString m_title;
    PieDrawing *m_drawing = nullptr;   // a child widget, made on first use
    QList<PieSliceData> m_slices;
    QStringList m_amounts;              // the amount of each slice as text
    bool m_stale = true;
    bool m_queued = false;
};
