// The program's modules are loaded on first use, by their full path only, and a missing
// one is a Turkish error naming it, not a crash.

#include "AppError.h"
#include "LazyModule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString ChartModule = QStringLiteral("nurv-harcama-chart");

TEST(LazyModuleTest, LoadsAModuleFromTheFirstFolderThatHasIt)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    void *make = LazyModule::resolveIn({empty.path(), QStringLiteral(NURV_MODULE_BUILD_FOLDER)}, ChartModule,
                                       "nurvHarcamaMakePieDrawing");
    EXPECT_NE(make, nullptr);
}

TEST(LazyModuleTest, AMissingModuleOrSymbolIsAnErrorNamingTheModule)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    struct Case
    {
        const char *name;
        QStringList folders;
        const char *symbol;
    } cases[] = {
        {"no such file", {empty.path()}, "nurvHarcamaMakePieDrawing"},
        {"no such symbol", {QStringLiteral(NURV_MODULE_BUILD_FOLDER)}, "nurvHarcamaNoSuchThing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            LazyModule::resolveIn(c.folders, ChartModule, c.symbol);
            ADD_FAILURE() << "no error";
        } catch (const AppError &error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Programın \"nurv-harcama-chart\" modülü yüklenemedi. Programın kurulumunu denetleyin."));
            EXPECT_FALSE(error.details().isEmpty());
        }
    }
}

// A file that is not a library at all, put where the module is looked for first.
TEST(LazyModuleTest, AFileThatIsNoLibraryIsAnError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile fake(folder.filePath(QStringLiteral("libnurv-harcama-chart.so")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a library");
    fake.close();
    EXPECT_THROW(LazyModule::resolveIn({folder.path()}, ChartModule, "nurvHarcamaMakePieDrawing"), AppError);
}

} // namespace
