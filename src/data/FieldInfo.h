#pragma once

#include <QString>

// What the program needs to know of a column: its kind (which decides the value type a
// field gives and takes), its storage in Firebird's messages, and its limits.
enum class FieldType {
    Integer,    // SMALLINT, INTEGER, BIGINT without scale: qint64
    Numeric,    // NUMERIC/DECIMAL with up to four decimals: Money
    Float,      // FLOAT, DOUBLE PRECISION, and scaled numbers finer than Money: double
    Date,       // QDate
    Time,       // QTime
    Timestamp,  // QDateTime
    Text,       // CHAR, VARCHAR: QString
    Memo,       // BLOB SUB_TYPE TEXT: QString
    Boolean,    // bool; its text form is "True" or "False"
};

struct FieldInfo
{
    QString name;          // the result column's alias, as the windows ask for it
    QString relation;      // source table, empty for computed columns
    QString origin;        // source column name in that table
    FieldType type = FieldType::Text;
    unsigned sqlType = 0;  // Firebird message type (SQL_LONG, SQL_VARYING, ...) without the null bit
    int scale = 0;         // Firebird scale: -2 for NUMERIC(18,2)
    unsigned length = 0;   // bytes in the message
    unsigned charLength = 0; // characters a text column holds (0 when not text)
    bool nullable = true;
    bool fixedLength = false; // CHAR: trailing blanks are removed when read

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
};
