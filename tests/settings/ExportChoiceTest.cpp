// The export's file type kept for each user: names an INI key could not hold, users apart,
// and nothing read or kept while no one is logged in.

#include "DatabaseSettings.h"
#include "ExportChoice.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ExportChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override { setSettingsFolder(dir.path()); }
    void TearDown() override
    {
        ExportChoice::setUser({});
        setSettingsFolder({});
    }

    QTemporaryDir dir;
};

TEST_F(ExportChoiceTest, EachUserHasTheTypeTheyChoseLast)
{
    const struct
    {
        const char *user;
        const char *extension;
    } users[] = {{"ayşe", "xlsx"}, {"a=b", "csv"}, {"[muhasebe]", "xls"}, {"ali veli", "csv"}, {"ALİ", "xlsx"}};
    for (const auto &u : users) {
        ExportChoice::setUser(QString::fromUtf8(u.user));
        EXPECT_EQ(ExportChoice::lastFormat(), QString()) << u.user;
        ExportChoice::rememberFormat(QString::fromUtf8(u.extension));
    }
    for (const auto &u : users) {
        ExportChoice::setUser(QString::fromUtf8(u.user));
        EXPECT_EQ(ExportChoice::lastFormat(), QString::fromUtf8(u.extension)) << u.user;
    }
    ExportChoice::setUser(QStringLiteral("ayşe"));
    ExportChoice::rememberFormat(QStringLiteral("csv"));
    EXPECT_EQ(ExportChoice::lastFormat(), QStringLiteral("csv"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Disa_Aktar.ini"))));
}

TEST_F(ExportChoiceTest, NothingIsKeptWithoutAUser)
{
    ExportChoice::setUser({});
    ExportChoice::rememberFormat(QStringLiteral("xlsx"));
    EXPECT_EQ(ExportChoice::lastFormat(), QString());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Disa_Aktar.ini"))));
}

// A settings folder that cannot be written: the choice is not kept, and no error.
TEST_F(ExportChoiceTest, AChoiceThatCannotBeKeptIsNoError)
{
    QFile file(dir.filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    setSettingsFolder(dir.filePath(QStringLiteral("dosya/Ayarlar")));
    ExportChoice::setUser(QStringLiteral("ayşe"));
    EXPECT_NO_THROW(ExportChoice::rememberFormat(QStringLiteral("xlsx")));
    EXPECT_EQ(ExportChoice::lastFormat(), QString());
}

} // namespace
