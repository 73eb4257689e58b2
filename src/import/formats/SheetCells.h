#pragma once

#include "StatementTable.h"

#include <QHash>
#include <QList>
#include <QString>

// The cells of one worksheet as a spreadsheet library hands them over, one by one and in no
// promised order, turned into the table the CSV reader makes: rows with their sheet row
// numbers, empty rows left out, and the empty columns banks put between the real ones (or
// that a caption merged over several columns leaves) dropped.
class SheetCells
{
public:
    // Sheets larger than any statement are cut here rather than filling the memory: a
    // spreadsheet's last column is far to the right and its last row a million down, and a
    // damaged file may claim either.
    static constexpr int MaxColumns = 256;
    static constexpr qsizetype MaxCells = 4'000'000;

    QString name;

    void setText(qint64 row, qint64 column, const QString &text);
    // A number as the CSV reader would find it written: "1234,56", a whole number without a
    // decimal comma, a date's serial number as it is.
    void setNumber(qint64 row, qint64 column, double value);
    bool overflowed() const { return m_overflowed; }

    Table table() const;

private:
    QHash<qint64, QHash<int, QString>> m_rows;   // sheet row → column → text
    qsizetype m_count = 0;
    bool m_overflowed = false;
};

// A workbook's sheets in their order.
using Workbook = QList<SheetCells>;
