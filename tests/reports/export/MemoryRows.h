/*
 * Supplies a read-only grid row source whose values are computed from the row number, so a list of
 * any length exists without stored data. The constructor registers nine field descriptions in the
 * order of the Field enum, and valueAt forwards to the static value(row, field), which works each
 * field out from the row alone. All rows count as fetched from the start: fetchAll, moveTo, post
 * and cancel do nothing, and setValue throws.
 */
#pragma once

#include "GridRowSource.h"
#include "Money.h"

#include <QDateTime>

#include <stdexcept>

// Rows made from their number on demand: a grid of any size without a database, with a
// field of every kind a grid can show. Read-only.
class MemoryRows : public GridRowSource
{
public:
    // The enumerators' order must match the order of the field(...) calls in the constructor,
    // since value() switches on the same index that fieldInfo() looks up.
    enum Field { No, Tarih, Aciklama, Tutar, Odendi, Zaman, Saat, Oran, Onay, FieldCount };

    explicit MemoryRows(int rows, QObject *parent = nullptr) : GridRowSource(parent), m_rows(rows)
    {
        // Each call appends, so a field's index is its position among the calls below.
        const auto field = [this](const char *name, FieldType type) {
            FieldInfo info;
            info.name = QString::fromLatin1(name);
            info.type = type;
            m_fields.append(info);
        };
        field("NO", FieldType::Integer);
        field("TARIH", FieldType::Date);
        field("ACIKLAMA", FieldType::Text);
        field("TUTAR", FieldType::Numeric);
        field("ODENDI", FieldType::Text);
        field("ZAMAN", FieldType::Timestamp);
        field("SAAT", FieldType::Time);
        field("ORAN", FieldType::Float);
        field("ONAY", FieldType::Boolean);
    }

    // The values of row r, as the grid reads them.
    static QVariant value(int row, int field)
    {
        switch (field) {
        // Numbering starts at 1: row 0 gives 1, and row 69999 gives 70000.
        case No: return qint64(row) + 1;
        // When row % 10 == 9 the date is null. Row 69998 gets 1 January 2024 plus 69998 % 366 = 92
        // days.
        case Tarih: return row % 10 == 9 ? QVariant() : QVariant(QDate(2024, 1, 1).addDays(row % 366));
        case Aciklama: return QStringLiteral("Kayıt %1 ğüşıöç ĞÜŞİÖÇ").arg(row % 1000);
        // The 64-bit product keeps row * 101 from overflowing int on long lists. The scaled value
        // runs from -5000 to 94999; for example, row 100 gives 10100 - 5000 = 5100.
        case Tutar: return QVariant::fromValue(Money::fromScaled(qint64(row) * 101 % 100000 - 5000, 2));
        case Odendi: return row % 2 ? QStringLiteral("1") : QStringLiteral("0");
        case Zaman: return QDateTime(QDate(2024, 1, 1).addDays(row % 366), QTime(row % 24, 30, 15));
        case Saat: return QTime(row % 24, 5);
        // Row 1 gives 0.125, and every eighth row is a whole number.
        case Oran: return row / 8.0;
        case Onay: return row % 3 == 0;
        // A field index outside the enum yields a null QVariant.
        default: return {};
        }
    }

    bool isActive() const override { return true; }
    int fieldCount() const override { return static_cast<int>(m_fields.size()); }
    // The field index must lie in 0..fieldCount()-1, because at() does no clamping.
    const FieldInfo &fieldInfo(int field) const override { return m_fields.at(field); }
    // Names are matched without regard to case, so "tarih" finds TARIH. An unknown name returns
    // -1.
    int fieldIndex(const QString &name) const override
    {
        for (int f = 0; f < m_fields.size(); ++f)
            if (m_fields.at(f).name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        return -1;
    }
    int fetchedCount() const override { return m_rows; }
    bool fetchedAll() const override { return true; }
    bool ensureRow(int row) override { return row < m_rows; }
    void fetchAll() override {}
    QVariant valueAt(int row, int field) const override { return value(row, field); }
    // An empty list has no current row (-1). Otherwise the first row is current, and moveTo never
    // changes it.
    int currentRow() const override { return m_rows > 0 ? 0 : -1; }
    void moveTo(int) override {}
    bool isEditing() const override { return false; }
    void setValue(int, const QVariant &) override { throw std::logic_error("read-only rows"); }
    void post() override {}
    void cancel() override {}

private:
    int m_rows;
    QList<FieldInfo> m_fields;
};
