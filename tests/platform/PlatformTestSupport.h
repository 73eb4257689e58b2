/*
 * gtest printers so that failed comparisons of QString and QUrl show their text.
 */
#pragma once

#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt's types.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QUrl &url, std::ostream *os)
{
    *os << url.toEncoded().toStdString();
}
