#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// How a cell looks in the workbook.
struct XlsCellFormat
{
    enum class Align : quint8 { General, Left, Center, Right };

    // An Excel format code ("#,##0.00", "dd\.mm\.yyyy"); empty for General. XlsNumberFormat
    // makes these from the program's own patterns.
    QString numberFormat{};
    bool bold = false;
    Align align = Align::General;   // General: numbers right, text left
    bool lineAbove = false;         // a thin line over the cell (footer totals)
    bool lineBelow = false;         // a thin line under the cell (captions)
    // Colours as 0xRRGGBB where the window paints the cell so (the yearly summary's
    // section lines, the statement's amounts); none: the page's own.
    std::optional<quint32> textColour{};
    std::optional<quint32> fillColour{};

    friend bool operator==(const XlsCellFormat &, const XlsCellFormat &) = default;
};

// One cell as the table hands it to the writer. Dates and times are numbers (serial days,
// see XlsWriter::dateSerial) with a date format.
struct XlsCell
{
    enum class Kind : quint8 { Blank, Number, Text };

    Kind kind = Kind::Blank;
    int format = 0;         // index into the table's formats()
    double number = 0;      // a number that is not finite is written as a blank
    QString text{};         // empty text is written as a blank

    void setBlank(int cellFormat)
    {
        kind = Kind::Blank;
        format = cellFormat;
        text.clear();
    }
    void setNumber(double value, int cellFormat)
    {
        kind = Kind::Number;
        format = cellFormat;
        number = value;
        text.clear();
    }
    void setText(const QString &value, int cellFormat)
    {
        kind = Kind::Text;
        format = cellFormat;
        text = value;
    }
};

// What the writer asks of a table. It reads every row once, in order, and holds nothing
// of it in memory but its distinct texts.
class XlsTableSource
{
public:
    // The header rows (captions) head every sheet; the body rows run on over as many
    // sheets as they need; the footer rows (totals) end the last one.
    enum class Part { Header, Body, Footer };

    virtual ~XlsTableSource() = default;

    // One width per column, in screen pixels; at most XlsWriter::MaxColumns columns.
    virtual QList<int> columnWidths() const = 0;
    // The looks the cells refer to by index; the first is the look of cells without one.
    virtual QList<XlsCellFormat> formats() const = 0;
    virtual int rowCount(Part part) const = 0;
    // Fills the row's cells; the vector has one cell per column and is reused from row to
    // row, so a cell must be set whole (setBlank, setNumber, setText).
    virtual void readRow(Part part, int row, std::vector<XlsCell> &cells) = 0;
};
