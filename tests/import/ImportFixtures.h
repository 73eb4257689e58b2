#pragma once

// The sample files kept for the import tests (tests/fixtures/import), made for this project.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QString importFixturePath(const QString &name)
{
    return QStringLiteral(NURV_FIXTURES_DIR "/import/") + name;
}

inline QByteArray importFixture(const QString &name)
{
    QFile file(importFixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}
