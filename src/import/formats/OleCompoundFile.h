#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads one stream out of an OLE2 compound file (the container of .xls workbooks) from
// memory: the header, the sector allocation tables, the directory and the mini stream.
// Every sector number and chain is checked against the file, so a damaged or hostile file
// gives nothing rather than a read out of bounds or a chain that never ends.
std::optional<QByteArray> readOleStream(const QByteArray &file, const QString &name);
