#pragma once

#include "GridRowSource.h"
#include "InstalmentSchedule.h"

#include <optional>

// The rows of an instalment schedule as a grid shows and edits them: the fields
// VADE_TARIHI (a date) and TAKSIT_TUTARI (an exact amount). A cell typed over changes
// only what the grid shows; the schedule itself stays as it was computed.
class ScheduleRowSource : public GridRowSource
{
    Q_OBJECT
public:
    explicit ScheduleRowSource(QObject *parent = nullptr);

    // Replaces every row (an edit in progress is dropped).
    void setRows(const QList<InstalmentSchedule::Instalment> &rows);
    // The rows as they stand, typed-over cells included.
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
    bool isEditing() const override { return m_buffer.has_value(); }
    void setValue(int field, const QVariant &value) override;
    void post() override;
    void cancel() override;

private:
    static QVariant valueOf(const InstalmentSchedule::Instalment &row, int field);

    QList<FieldInfo> m_fields;
    QList<InstalmentSchedule::Instalment> m_rows;
    int m_current = -1;
    std::optional<InstalmentSchedule::Instalment> m_buffer;   // the current row being edited
};
