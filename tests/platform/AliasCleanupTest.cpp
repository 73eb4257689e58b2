/*
 * Tests the clean-up that removes one stored alias key, and everything below it, from a per-user
 * key store. The table-driven test runs AliasCleanup against a FakeKeyStore seeded with INI-style
 * text and compares both the exact list of calls it records and the text left afterwards. The
 * fixture tests point the real store at a temporary folder through environment variables and
 * restore them after each test. They then check the resulting file byte for byte, together with
 * the set of files left in the folder.
 */
#include "AliasCleanup.h"
#include "FakeKeyStore.h"
#include "FileKeyStore.h"
#include "PlatformTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// The keys the clean-up leaves in an empty store.
const QString kAliasesOnly = QStringLiteral("[Software]\n"
                                            "\n"
                                            "[Software\\FIBC_Software]\n"
                                            "\n"
                                            "[Software\\FIBC_Software\\Aliases]\n");

// The ledger's stored alias and two others: the catalogue's, and one of a name that
// begins like the ledger's.
const QString kLedgerAlias = QStringLiteral("\n"
                                            "[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_101]\n"
                                            "DBName=C:\\Nurv\\Data\\D2023.Fdb\n"
                                            "UserName=SYSDBA\n");
// Nurv_Harcama_1011 begins with the ledger's full name, so removing keys by prefix rather than by
// whole key name would take it too and break the cases that expect it to stay.
const QString kOtherAliases = QStringLiteral("\n"
                                             "[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_Firma_101]\n"
                                             "DBName=C:\\Nurv\\FIRMA.FDB\n"
                                             "\n"
                                             "[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_1011]\n"
                                             "DBName=C:\\Baska\\B.FDB\n");
// The three parent sections, then the ledger alias, then its two neighbours; expected texts are
// compared exactly, so this order is part of every expectation built from it.
const QString kThreeAliases = kAliasesOnly + kLedgerAlias + kOtherAliases;

// Expected before any other call, and again just before deleteKey, so every cleanup that deletes
// reopens the Aliases key first.
const QString kCreate = QStringLiteral("createKey Software\\FIBC_Software\\Aliases");

// For example, aliasCall("deleteValue", "Nurv_Harcama_101", "DBName") gives "deleteValue
// Software\FIBC_Software\Aliases\Nurv_Harcama_101 DBName"; without a name, no trailing space is
// added.
QString aliasCall(const char *call, const QString &alias, const QString &name = {})
{
    QString line = QString::fromLatin1(call) + QStringLiteral(" Software\\FIBC_Software\\Aliases\\") + alias;
    return name.isEmpty() ? line : line + QLatin1Char(' ') + name;
}

// One row of the table: the store's text before, the alias to remove, the calls expected in order,
// and the text expected after.
struct CleanupCase
{
    const char *name;
    QString before;
    QString alias;
    QStringList calls;
    QString after;
};

TEST(AliasCleanupTest, TakesTheRegistrySteps)
{
    const QString ledger = QStringLiteral("Nurv_Harcama_101");
    // In these rows, a missing alias stops after hasKey; values are deleted one by one in stored
    // order before the key; an empty name or one containing a backslash makes no call at all, not
    // even createKey.
    const CleanupCase cases[] = {
        {"empty store: keys created, nothing deleted", {}, ledger, {kCreate, aliasCall("hasKey", ledger)}, kAliasesOnly},
        {"alias missing: others untouched", kAliasesOnly + kOtherAliases, ledger,
         {kCreate, aliasCall("hasKey", ledger)}, kAliasesOnly + kOtherAliases},
        {"alias with values: each value, then the key",
         kThreeAliases,
         ledger,
         {kCreate, aliasCall("hasKey", ledger), aliasCall("valueNames", ledger),
          aliasCall("deleteValue", ledger, "DBName"), aliasCall("deleteValue", ledger, "UserName"), kCreate,
          aliasCall("deleteKey", ledger)},
         kAliasesOnly + kOtherAliases},
        {"last alias: no blank line left at the end",
         kAliasesOnly + kLedgerAlias,
         ledger,
         {kCreate, aliasCall("hasKey", ledger), aliasCall("valueNames", ledger),
          aliasCall("deleteValue", ledger, "DBName"), aliasCall("deleteValue", ledger, "UserName"), kCreate,
          aliasCall("deleteKey", ledger)},
         kAliasesOnly},
        {"keys there only through the alias get their own sections, and stay",
         "[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_101]\n",
         ledger,
         {kCreate, aliasCall("hasKey", ledger), aliasCall("valueNames", ledger), kCreate,
          aliasCall("deleteKey", ledger)},
         kAliasesOnly},
        {"names match without regard to case, as in the registry",
         "[SOFTWARE\\fibc_software\\ALIASES\\nurv_harcama_101]\ndbname=x\n",
         ledger,
         {kCreate, aliasCall("hasKey", ledger), aliasCall("valueNames", ledger),
          aliasCall("deleteValue", ledger, "dbname"), kCreate, aliasCall("deleteKey", ledger)},
         kAliasesOnly},
        {"keys below the alias go with it",
         "[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_101\\Eski]\nDBName=x\n",
         ledger,
         {kCreate, aliasCall("hasKey", ledger), aliasCall("valueNames", ledger), kCreate,
          aliasCall("deleteKey", ledger)},
         kAliasesOnly},
        {"Turkish alias name",
         QStringLiteral("[Software\\FIBC_Software\\Aliases\\Şirket_İş]\nDBName=x\n"),
         QStringLiteral("Şirket_İş"),
         {kCreate, aliasCall("hasKey", QStringLiteral("Şirket_İş")), aliasCall("valueNames", QStringLiteral("Şirket_İş")),
          aliasCall("deleteValue", QStringLiteral("Şirket_İş"), "DBName"), kCreate,
          aliasCall("deleteKey", QStringLiteral("Şirket_İş"))},
         kAliasesOnly},
        {"empty name would be Aliases itself: nothing done", kThreeAliases, "", {}, kThreeAliases},
        {"name reaching beyond the alias: nothing done", kThreeAliases, "Nurv_Harcama_101\\Eski", {}, kThreeAliases},
    };
    for (const CleanupCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each row, so neither calls nor text carry over from the previous case.
        FakeKeyStore store(c.before);
        AliasCleanup(store).removeStoredAlias(c.alias);
        EXPECT_EQ(store.calls(), c.calls);
        EXPECT_EQ(store.text(), c.after);
    }
}

TEST(AliasCleanupTest, StopsWhenTheKeysCannotBeOpened)
{
    FakeKeyStore store(kThreeAliases);
    // With createKey failing, the expected list holds that one call only, and the text must stay
    // as it was.
    store.failCreateKey();
    AliasCleanup(store).removeStoredAlias(QStringLiteral("Nurv_Harcama_101"));
    EXPECT_EQ(store.calls(), QStringList{kCreate});
    EXPECT_EQ(store.text(), kThreeAliases);
}

// The file store under a temporary configuration folder (XDG_CONFIG_HOME and HOME), the
// way the program finds it.
class FileAliasCleanupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp ends the test before any variable is changed.
        ASSERT_TRUE(m_dir.isValid());
        setEnvironment("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")));
        setEnvironment("HOME", m_dir.path());
    }

    // Puts back each saved value, or unsets the variable if it was unset before, so later tests
    // see the environment as it was.
    void TearDown() override
    {
        for (const auto &[name, value] : m_savedEnvironment) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    // Where the file store is expected under XDG_CONFIG_HOME; the first test checks that
    // FileKeyStore::userFilePath agrees.
    QString storeFile() const { return m_dir.filePath(QStringLiteral("config/FIBC_Software/Aliases.ini")); }

    void removeStoredAlias(const QString &alias)
    {
        // Goes through the factory rather than building a FileKeyStore, so the tests also cover
        // which store the current user gets.
        const std::unique_ptr<KeyStore> store = KeyStore::forCurrentUser();
        AliasCleanup(*store).removeStoredAlias(alias);
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        // Parent folders are created first, because the store's folder does not exist in a fresh
        // temporary directory.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // Every file under the temporary folder, relative to it.
    QStringList files() const
    {
        QStringList found;
        // Hidden files are included and the list is sorted, so a stray temporary or backup file,
        // or any leftover file, would show up in the comparison.
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(m_dir.path()).relativeFilePath(it.next()));
        found.sort();
        return found;
    }

    QTemporaryDir m_dir;

private:
    void setEnvironment(const char *name, const QString &value)
    {
        // Keeps nullopt for a variable that was not set, so TearDown can tell "unset" apart from
        // "set to empty".
        m_savedEnvironment.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
        qputenv(name, value.toLocal8Bit());
    }

    std::vector<std::pair<const char *, std::optional<QByteArray>>> m_savedEnvironment;
};

TEST_F(FileAliasCleanupTest, MissingStoreIsCreatedWithTheKeysOnly)
{
    EXPECT_EQ(FileKeyStore::userFilePath(), storeFile());
    removeStoredAlias(QStringLiteral("Nurv_Harcama_101"));
    EXPECT_EQ(read(storeFile()), kAliasesOnly.toUtf8());
    EXPECT_EQ(files(), QStringList{QStringLiteral("config/FIBC_Software/Aliases.ini")});
}

TEST_F(FileAliasCleanupTest, RemovesOneAliasAndKeepsEverythingElse)
{
    // CRLF lines, a comment and a neighbour file: only the alias's lines may go.
    write(storeFile(), ("; a comment\n" + kThreeAliases).toUtf8().replace("\n", "\r\n"));
    const QString neighbour = m_dir.filePath(QStringLiteral("config/FIBC_Software/Other.ini"));
    write(neighbour, "[Software]\nx=1\n");

    removeStoredAlias(QStringLiteral("Nurv_Harcama_101"));
    // The input had CRLF endings, yet the expected text has LF endings: the comment line and the
    // other aliases survive, with their line endings rewritten as LF.
    EXPECT_EQ(read(storeFile()), ("; a comment\n" + kAliasesOnly + kOtherAliases).toUtf8());
    // A second removal on the rewritten file; the blank line before the remaining section stays,
    // as in kOtherAliases.
    removeStoredAlias(QStringLiteral("Nurv_Harcama_Firma_101"));
    EXPECT_EQ(read(storeFile()), ("; a comment\n" + kAliasesOnly
                                  + "\n[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_1011]\n"
                                    "DBName=C:\\Baska\\B.FDB\n")
                                     .toUtf8());
    EXPECT_EQ(read(neighbour), "[Software]\nx=1\n");
    EXPECT_EQ(files(), (QStringList{QStringLiteral("config/FIBC_Software/Aliases.ini"),
                                    QStringLiteral("config/FIBC_Software/Other.ini")}));
}

TEST_F(FileAliasCleanupTest, StoreThatIsNoTextIsLeftAlone)
{
    // The value's bytes cannot be read as text, so the store must leave the file exactly as
    // written instead of rewriting it.
    const QByteArray before("[Software\\FIBC_Software\\Aliases\\Nurv_Harcama_101]\nDBName=\xFF\xFE\n");
    write(storeFile(), before);
    removeStoredAlias(QStringLiteral("Nurv_Harcama_101"));
    EXPECT_EQ(read(storeFile()), before);
}

} // namespace
