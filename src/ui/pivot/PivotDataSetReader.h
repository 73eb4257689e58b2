#pragma once

#include "PivotField.h"
#include "PivotInput.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>
#include <vector>

#include "DataSet.h"

// Copies the records of a dataset into a PivotInput: the columns the fields read, in
// slices of a few milliseconds run from the event loop, so that the window answers its
// user while a year of records arrives. The copy is the pivot's own: the dataset may be
// closed, re-read or opened on another statement while the pivot is added up from it.
class PivotDataSetReader : public QObject
{
    Q_OBJECT
public:
    explicit PivotDataSetReader(QObject *parent = nullptr);
    ~PivotDataSetReader() override;

    // Starts reading the dataset (open) for the fields, dropping any reading under way.
    void start(DataSet *set, const PivotFields &fields);
    // Drops the reading under way, if any.
    void stop();
    bool isReading() const { return m_reading; }
    // Whether the reading under way copies every column of the dataset the fields read.
    bool covers(const PivotFields &fields) const;
    // Reads the rest at once (an export waits for every record). Throws the data layer's
    // errors.
    void finish();

signals:
    // Every record is in.
    void finished(std::shared_ptr<const PivotInput> input);
    // Reading failed; the error is to be shown.
    void failed(std::exception_ptr error);

private:
    void readSlice();
    // Reads and copies records until the time is up (or all, when untimed).
    void read(int budgetMs);
    void copyFetched();
    void complete();

    QPointer<DataSet> m_set;
    std::shared_ptr<PivotInput> m_input;
    std::vector<int> m_columns;     // dataset column of each input column
    std::vector<QVariant> m_row;
    int m_copied = 0;
    bool m_reading = false;
    quint64 m_run = 0;
};
