#pragma once

#include "GridRowSource.h"
#include "InstalmentSchedule.h"

// The rows of an instalment schedule as a grid shows them: the fields VADE_TARIHI (a date)
// and TAKSIT_TUTARI (an exact amount). The rows are the plan as computed and are replaced
// only whole: what is saved is computed again from the input, so a row typed over would
// show a plan other than the one saved. Values written into them change nothing.
class ScheduleRowSource : public GridRowSource
{
    Q_OBJECT
public:
    explicit ScheduleRowSource(QObject *parent = nullptr);

    void setRows(const QList<InstalmentSchedule::Instalment> &rows);
    const QList<InstalmentSchedule::Instalment> &rows() const { return m_rows; }

    bool isActive() const override { return true; }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    const FieldInfo &fieldInfo(int field) const override { return m_fields.at(field); }
    int fieldIndex(const QString &name) const override;
    int fetchedCount() const override { return static_cast<int>(m_rows.size()); }
    bool fetchedAll() const override { return true; }
    bool ensureRow(int row) override { return row >= 0 && row < fetchedCount(); }
    void fetchAll() override {}
    QVariant valueAt(int row, int field) const override;
    int currentRow() const override { return m_current; }
    void moveTo(int row) override;
    bool isEditing() const override { return false; }
    void setValue(int, const QVariant &) override {}
    void post() override {}
    void cancel() override {}

private:
    QList<FieldInfo> m_fields;
    QList<InstalmentSchedule::Instalment> m_rows;
    int m_current = -1;
};
