#pragma once

#include <QDate>
#include <QDir>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// What an independent reader finds in an .xls file: xlrd through read_xls.py (run with
// /usr/bin/python3, which has python3-xlrd), and LibreOffice's conversion to CSV.

struct ReadCell
{
    QString kind;           // "text", "number", "date", "blank", "empty"
    QJsonValue value;
    QString format;         // the cell's number format
    bool bold = false;
    int align = 0;          // 0 general, 1 left, 2 centred, 3 right

    QString text() const { return value.toString(); }
    double number() const { return value.toDouble(); }
    // A date cell's day.
    QDate date() const;
};

struct ReadSheet
{
    QString name;
    int rows = 0;
    int columns = 0;
    QList<int> widths;      // 256ths of a character; -1 where the file gives none
    int frozenRows = 0;
    QMap<int, QList<ReadCell>> cells;   // the rows the reader listed

    const ReadCell &at(int row, int column) const;
    // The texts (or numbers as text) of a row, for quick comparison.
    QStringList texts(int row) const;
};

struct ReadBook
{
    int dateMode = -1;
    QList<ReadSheet> sheets;
    QString warnings;       // what xlrd wrote to stderr
};

// Reads the whole file, or with edgeRows the first and last that many rows of each sheet.
// A file xlrd cannot read fails the test that asked.
ReadBook readXls(const QString &file, int edgeRows = -1);

// Whether LibreOffice's soffice is installed; tests of its reading are skipped without it.
bool hasLibreOffice();
// The sheets of the file as LibreOffice shows them in a Turkish locale (cells as shown,
// with their formats), converted to CSV in a profile of their own; one list of rows per
// sheet.
QList<QList<QStringList>> libreOfficeSheets(const QString &file);

// The files in a folder, to see that nothing was left behind.
QStringList filesIn(const QString &folder);
