#pragma once

#include "RecordSet.h"

#include <vector>

// A one-record in-memory dataset with typed fields: the filter record of a list or report
// window and the input record of the instalment entry. Bound editors treat it exactly as
// they treat a database dataset.
class MemDataSet : public RecordSet
{
    Q_OBJECT
public:
    explicit MemDataSet(QString name, QObject *parent = nullptr);

    // Declares a field before the set is opened; size is the character limit of text.
    void addField(const QString &name, FieldType type, int size = 0);

    State state() const override { return m_state; }
    // Opens with no record; the first edit creates the single record.
    void open() override;
    void close() override;
    void edit() override;
    void post() override;
    void cancel() override;
    bool hasCurrentRecord() const override { return m_hasRecord || isEditing(); }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    const FieldInfo &fieldInfo(int column) const override { return m_fields.at(column); }
    QVariant value(int column) const override;
    void setValue(int column, const QVariant &value) override;

private:
    QList<FieldInfo> m_fields;
    std::vector<QVariant> m_record;
    std::vector<QVariant> m_buffer;
    bool m_hasRecord = false;
    State m_state = State::Inactive;
};
