#pragma once

#include <QByteArray>

// Whether a zip (an .xlsx or .ods) may be handed to liborcus: its directory and every
// entry's packed data within the file, and no entry claiming more than the limits once
// unpacked. liborcus allocates what an entry's headers claim before it reads it, so a few bytes claiming four gigabytes would take the
// memory of the program; and a small file unpacking to gigabytes is no statement either.
bool zipWithinLimits(const QByteArray &bytes);

constexpr qint64 MaxZipEntryBytes = 200LL * 1024 * 1024;
constexpr qint64 MaxZipTotalBytes = 400LL * 1024 * 1024;
