#pragma once

#include <QChartView>
#include <QPointer>
#include <QStringList>

class DataSet;
class QPieSeries;
class QPieSlice;

// A pie chart over the rows of a dataset: a slice per row, labelled by one field and as
// large as another, in the Turkish alphabet's order of the labels (the order the report
// grids show their groups in; a row without a label first). The chart follows the dataset: it is
// drawn anew when the dataset is opened, closed or re-read, but only while it is shown,
// so a report whose chart tab is behind its grid does no work for it. A row without a
// label makes the slice "(Tanımsız)"; a share of a whole cannot be negative, so rows
// whose value is empty, zero or negative make no slice (the grid still lists them). The
// slices carry no marks; the legend names them and a hint on a slice gives its amount.
class DataPieChart : public QChartView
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

    // The slices as the dataset now gives them, drawn first if they are out of date.
    QPieSeries *series();
    // Their labels and their amounts as text (",0.00"), in slice order.
    QStringList sliceLabels();
    QStringList sliceAmounts();
    // The text of a slice's hint: its label, its amount and its share.
    QString sliceHint(const QPieSlice *slice) const;

    static QString emptyLabel();
    // The colour of the n-th slice: neighbours differ clearly.
    static QColor sliceColour(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void dataChanged();
    // Draws the slices now if they are out of date; a data layer error is shown.
    void bringUpToDate();
    void rebuild();

    QPointer<DataSet> m_dataSet;
    QList<QMetaObject::Connection> m_connections;
    QString m_labelField;
    QString m_valueField;
    QPieSeries *m_series;
    QStringList m_amounts;          // the amount of each slice as text
    bool m_stale = true;
    bool m_queued = false;
};
