#pragma once

#include "FieldInfo.h"

#include <QList>
#include <QVariant>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Statement;
class Transaction;

// The rows of a dataset, held column by column in the bytes Firebird sends (no QVariant
// per cell), with a null bit per cell. Text lives in an arena per column, each value
// behind its length; values that repeat (currency codes, lookup names) are stored once.
// Cells and arena grow in chunks rather than by doubling one block, so a list of a
// million rows is never copied while it arrives and leaves no spare capacity behind: a
// million expenses take about a hundred bytes a row.
class RowStore
{
public:
    void reset(const QList<FieldInfo> &fields);
    void clear();
    int rowCount() const { return m_rows; }

    // Appends the statement's current output row; returns its physical index.
    int appendFrom(const Statement &statement, Transaction &transaction);
    // Appends a row of nulls.
    int appendEmpty();
    // Gives back spare capacity once every row has arrived.
    void squeeze();

    bool isNull(int row, int column) const;
    // FieldValue's value type for the column, or a null QVariant.
    QVariant value(int row, int column) const;
    void setValue(int row, int column, const QVariant &canonicalValue);

    // Bytes held, for the benchmark's memory figure.
    size_t bytesUsed() const;

private:
    struct Column
    {
        FieldInfo info;
        bool text = false;
        unsigned size = 0;                 // bytes a cell takes
        std::vector<std::vector<unsigned char>> cells;  // chunks of raw values, or arena offsets for text
        std::vector<quint64> nulls;
        std::vector<std::vector<char>> arena;           // blocks of length-prefixed texts
        // Repeated short texts are stored once; the table gives up on a column whose
        // values hardly repeat (descriptions).
        std::unordered_map<std::string_view, quint32> dictionary;
        std::deque<std::string> dictionaryKeys;
        quint32 lookups = 0;
        quint32 hits = 0;
        bool dedupe = true;
    };

    static unsigned char *cell(Column &c, int row);
    static const unsigned char *cell(const Column &c, int row);
    void setNull(Column &c, int row, bool isNull);
    quint32 storeText(Column &c, std::string_view bytes);
    std::string_view textAt(const Column &c, int row) const;

    std::vector<Column> m_columns;
    int m_rows = 0;
};
