// The "Excel'e Aktar >>" button's whole flow, headless: the save dialog through the
// dialogs seam, the name's extension, replacing a file, the error box, and "İptal" in the
// progress window through its seam.

#include "DatabaseSettings.h"
#include "ExcelExport.h"
#include "ExportChoice.h"
#include "ExportFixture.h"
#include "GridExport.h"
#include "WorkProgress.h"
#include "XlsReadBack.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTimer>

#include <csignal>

#include <sys/resource.h>

namespace {

void writeText(const QString &file, const QByteArray &content)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray contentOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using ExportFlowTest = ExpenseListFixture;

// A grid of generated rows, long enough for many progress steps, and no database (a
// test that limits the size of files must not meet the engine's writes).
class LongExportFlowTest : public ::testing::Test
{
protected:
    LongExportFlowTest() : rows(20000)
    {
        setUpMemoryColumns(grid);
        grid.setRowSource(&rows);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    MemoryRows rows;
    DataGrid grid;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
};

TEST_F(ExportFlowTest, TheDialogOffersXlsFirstAndCancellingWritesNothing)
{
    const int rowsBefore = grid->rowCount();
    EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid));
    ASSERT_EQ(dialogs.saveRequests().size(), 1);
    const Dialogs::SaveRequest &request = dialogs.saveRequests().first();
    EXPECT_EQ(request.filters, (QStringList{"Microsoft Excel Belgesi (*.xls)", "Excel Çalışma Kitabı (*.xlsx)",
                                            "CSV (*.csv)", "PDF Belgesi (*.pdf)"}));
    EXPECT_EQ(request.selectedFilter, QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("xls"));
    EXPECT_EQ(request.caption, QString());
    EXPECT_EQ(request.folder, QString());
    EXPECT_EQ(request.fileName, QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(filesIn(dir.path()), QStringList());
    EXPECT_EQ(grid->rowCount(), rowsBefore);   // not even the rows were read
}

const QString XlsFilter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
const QString XlsxFilter = QStringLiteral("Excel Çalışma Kitabı (*.xlsx)");
const QString CsvFilter = QStringLiteral("CSV (*.csv)");
const QString PdfFilter = QStringLiteral("PDF Belgesi (*.pdf)");

// A user logged in, whose choices are kept in a settings folder of the test's own.
class LoggedInUser
{
public:
    explicit LoggedInUser(const QString &user)
    {
        setSettingsFolder(settings.path());
        ExportChoice::setUser(user);
    }
    ~LoggedInUser()
    {
        ExportChoice::setUser({});
        setSettingsFolder({});
    }
    LoggedInUser(const LoggedInUser &) = delete;
    LoggedInUser &operator=(const LoggedInUser &) = delete;

    QTemporaryDir settings;
};

// The type chosen in the dialog decides the file: its writer, and its extension in place
// of the one typed. The dialog offers each user the type they chose last.
TEST_F(ExportFlowTest, TheChosenTypeDecidesTheFileAndIsOfferedFirstNextTime)
{
    LoggedInUser user(QStringLiteral("ayşe"));
    struct Case
    {
        const char *typed;
        QString filter;
        const char *saved;
        QByteArray start;    // the file's first bytes
    };
    const Case cases[] = {
        {"Rapor", XlsxFilter, "Rapor.xlsx", QByteArray("PK\x03\x04")},
        {"Rapor.xls", CsvFilter, "Rapor.csv", QByteArray("\xEF\xBB\xBF")},
        {"özet.csv", XlsFilter, "özet.xls", QByteArray("\xD0\xCF\x11\xE0")},
        {"Liste.XLSX", XlsxFilter, "Liste.XLSX", QByteArray("PK\x03\x04")},
        {"liste.v2", CsvFilter, "liste.csv", QByteArray("\xEF\xBB\xBF")},
        {"Rapor.xls", PdfFilter, "Rapor.pdf", QByteArray("%PDF-")},
    };
    QString offered = XlsFilter;   // nothing chosen yet
    for (const Case &c : cases) {
        dialogs.clear();
        dialogs.saveAs(path(QString::fromUtf8(c.typed)), c.filter);
        EXPECT_TRUE(GridExport::exportToExcel(grid.get(), *grid)) << c.typed;
        ASSERT_EQ(dialogs.saveRequests().size(), 1);
        EXPECT_EQ(dialogs.saveRequests().first().filters.size(), 4);
        EXPECT_EQ(dialogs.saveRequests().first().selectedFilter, offered) << c.typed;
        EXPECT_TRUE(dialogs.shown().isEmpty()) << c.typed;
        const QString saved = path(QString::fromUtf8(c.saved));
        EXPECT_TRUE(contentOf(saved).startsWith(c.start)) << c.saved;
        offered = c.filter;
    }
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Liste.XLSX", "Rapor.csv", "Rapor.pdf", "Rapor.xlsx", "liste.csv", "özet.xls"}));
    // Each file holds the list: the captions, 17 rows, a total of each of three currencies.
    EXPECT_EQ(readCsv(path(QStringLiteral("Rapor.csv"))).size(), 1 + 17 + 3);
    EXPECT_EQ(readXls(path(QStringLiteral("özet.xls"))).sheets.value(0).rows, 1 + 17 + 3);

    // Another user gets the first type; the first user still their own.
    const auto offeredTo = [this](const QString &name) {
        ExportChoice::setUser(name);
        dialogs.clear();
        EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid));   // cancelled
        return dialogs.saveRequests().value(0).selectedFilter;
    };
    EXPECT_EQ(offeredTo(QStringLiteral("mehmet")), XlsFilter);
    EXPECT_EQ(offeredTo(QStringLiteral("ayşe")), PdfFilter);
    EXPECT_TRUE(QFileInfo::exists(user.settings.filePath(QStringLiteral("Disa_Aktar.ini"))));
}

// "Hayır" to the question about a file there brings the dialog back with the name typed
// and the type chosen; cancelling it then writes nothing and keeps nothing.
TEST_F(ExportFlowTest, TheDialogComesBackWithTheTypeChosen)
{
    LoggedInUser user(QStringLiteral("ayşe"));
    writeText(path(QStringLiteral("rapor.xlsx")), "eski dosya");
    dialogs.saveAs(path(QStringLiteral("rapor")), XlsxFilter);
    dialogs.answer(Dialogs::No);
    EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid));
    ASSERT_EQ(dialogs.saveRequests().size(), 2);
    EXPECT_EQ(dialogs.saveRequests().at(1).selectedFilter, XlsxFilter);
    EXPECT_EQ(dialogs.saveRequests().at(1).fileName, path(QStringLiteral("rapor")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().first().text.contains(QStringLiteral("\"rapor.xlsx\" dosyası zaten var")));
    EXPECT_EQ(contentOf(path(QStringLiteral("rapor.xlsx"))), QByteArray("eski dosya"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"rapor.xlsx"});
    dialogs.clear();
    EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid));
    EXPECT_EQ(dialogs.saveRequests().value(0).selectedFilter, XlsFilter);   // nothing was kept
}

// A place where no file can be made, for every type: the error box names the file with
// the type's extension, and nothing is left behind.
TEST_F(ExportFlowTest, AFailedWriteOfEveryTypeShowsTheErrorBoxAndLeavesNothing)
{
    writeText(path(QStringLiteral("dosya")), "bir dosya");
    for (const ExcelExport::FileType &type : ExcelExport::fileTypes()) {
        dialogs.clear();
        dialogs.saveAs(path(QStringLiteral("dosya/rapor")), type.filter);
        EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid)) << type.extension.toStdString();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
        const QString named = QDir::toNativeSeparators(path(QStringLiteral("dosya/rapor.") + type.extension));
        EXPECT_TRUE(dialogs.last().text.contains(named)) << dialogs.last().text.toStdString();
        EXPECT_EQ(filesIn(dir.path()), QStringList{"dosya"});
    }
    EXPECT_EQ(contentOf(path(QStringLiteral("dosya"))), QByteArray("bir dosya"));
}

TEST_F(ExportFlowTest, TheSavedNameEndsInXls)
{
    struct Case
    {
        const char *chosen;
        const char *saved;
    };
    const Case cases[] = {
        {"rapor", "rapor.xls"},
        {"rapor.xls", "rapor.xls"},
        {"Rapor.XLS", "Rapor.XLS"},
        {"rapor.csv", "rapor.xls"},
        {"rapor.2024.txt", "rapor.2024.xls"},
        {"rapor.", "rapor.xls"},
        {".gizli", ".gizli.xls"},
        {"klasör.v2/rapor", "klasör.v2/rapor.xls"},
        {"C:\\Belgeler.2024\\Harcamalar", "C:\\Belgeler.2024\\Harcamalar.xls"},
        {"C:\\Belgeler\\Harcamalar.xlsx", "C:\\Belgeler\\Harcamalar.xls"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridExport::xlsFileName(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.saved)) << c.chosen;

    // Through the dialog: a typed name without extension and one with another extension.
    for (const char *chosen : {"harcamalar", "özet.csv"}) {
        dialogs.saveAs(path(QString::fromUtf8(chosen)));
        EXPECT_TRUE(GridExport::exportToExcel(grid.get(), *grid));
    }
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"harcamalar.xls", "özet.xls"}));
    EXPECT_EQ(readXls(path(QStringLiteral("özet.xls"))).sheets.value(0).rows, 1 + 17 + 3);   // a footer row per currency
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The file really replaced is the one asked about: the name with ".xls", not the name as
// typed. "Evet" replaces it, "Hayır" brings the dialog back with the name typed, for another
// one or for cancelling; a name whose ".xls" file is not there is saved without a question.
TEST_F(ExportFlowTest, AnExistingFileIsReplacedOnlyAfterAQuestionAboutItsFinalName)
{
    struct Case
    {
        const char *name;
        QStringList before;          // files in the folder, each holding "eski dosya"
        QStringList folders;
        QStringList chosen;          // what the dialog returns, in turn (empty: cancelled)
        QList<Dialogs::Button> answers;
        int questions;
        bool written;
        QStringList replaced;        // files that no longer hold "eski dosya"
    };
    const Case cases[] = {
        {"the same name, Evet", {"rapor.xls"}, {}, {"rapor.xls"}, {Dialogs::Yes}, 1, true, {"rapor.xls"}},
        {"another extension, Evet", {"rapor.xls"}, {}, {"rapor.csv"}, {Dialogs::Yes}, 1, true, {"rapor.xls"}},
        {"no extension, Evet", {"rapor.xls"}, {}, {"rapor"}, {Dialogs::Yes}, 1, true, {"rapor.xls"}},
        {"another extension, Hayır, cancelled", {"rapor.xls"}, {}, {"rapor.csv", ""}, {Dialogs::No}, 1, false, {}},
        {"Hayır, then another name", {"rapor.xls"}, {}, {"rapor.csv", "yeni"}, {Dialogs::No}, 1, true, {}},
        {"Hayır, then Evet", {"rapor.xls"}, {}, {"rapor.csv", "rapor.xls"}, {Dialogs::No, Dialogs::Yes}, 2, true, {"rapor.xls"}},
        {"only the typed name is there", {"rapor.csv"}, {}, {"rapor.csv"}, {}, 0, true, {}},
        {"a folder of the final name", {}, {"klasör.xls"}, {"klasör"}, {}, 0, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const auto at = [&folder](const QString &name) { return name.isEmpty() ? QString() : folder.filePath(name); };
        for (const QString &name : c.before)
            writeText(at(name), "eski dosya");
        for (const QString &name : c.folders)
            QDir(folder.path()).mkdir(name);
        dialogs.clear();
        for (const QString &name : c.chosen)
            dialogs.saveAs(at(name));
        for (const Dialogs::Button answer : c.answers)
            dialogs.answer(answer);

        EXPECT_EQ(GridExport::exportToExcel(grid.get(), *grid), c.written);

        // The save dialog leaves the question to the export, so it is asked once.
        ASSERT_EQ(dialogs.saveRequests().size(), c.chosen.size());
        for (const Dialogs::SaveRequest &request : dialogs.saveRequests())
            EXPECT_FALSE(request.askBeforeReplacing);
        for (qsizetype i = 1; i < c.chosen.size(); ++i)
            EXPECT_EQ(dialogs.saveRequests().at(i).fileName, at(c.chosen.at(i - 1)));
        QList<Dialogs::Message> questions;
        for (const Dialogs::Message &box : dialogs.shown())
            if (box.icon != Dialogs::Icon::Error)
                questions << box;
        ASSERT_EQ(questions.size(), c.questions);
        for (const Dialogs::Message &question : questions) {
            EXPECT_EQ(question.text, QStringLiteral("\"rapor.xls\" dosyası zaten var.\nDeğiştirmek istiyor musunuz?"));
            EXPECT_EQ(question.caption, QStringLiteral("Onay"));
            EXPECT_EQ(question.icon, Dialogs::Icon::Warning);
            EXPECT_EQ(question.buttons, Dialogs::Yes | Dialogs::No);
        }
        for (const QString &name : c.before) {
            const bool replaced = c.replaced.contains(name);
            EXPECT_EQ(contentOf(at(name)) != QByteArray("eski dosya"), replaced) << name.toStdString();
            if (replaced) {
                EXPECT_EQ(readXls(at(name)).sheets.value(0).at(18, 0).number(), 17);
            }
        }
        if (c.written && c.replaced.isEmpty()) {
            const QString saved = GridExport::xlsFileName(at(c.chosen.constLast()));
            EXPECT_EQ(readXls(saved).sheets.value(0).at(18, 0).number(), 17) << saved.toStdString();
        }
    }
}

// The real save dialog and boxes, driven as the user drives them: the name is typed into
// the dialog and every question is answered "Evet". Whatever was typed, one question comes,
// and it is about the file that is replaced.
TEST(ExportWithTheRealDialogs, OneQuestionAboutTheFileReplaced)
{
    struct Case
    {
        const char *name;
        QStringList before;
        const char *typed;
    };
    const Case cases[] = {
        {"another extension", {"rapor.xls"}, "rapor.csv"},
        {"another extension, both there", {"rapor.xls", "rapor.csv"}, "rapor.csv"},
        {"the final name itself", {"rapor.xls"}, "rapor.xls"},
    };
    MemoryRows rows(17);
    DataGrid grid;
    setUpMemoryColumns(grid);
    grid.setRowSource(&rows);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        for (const QString &name : c.before)
            writeText(folder.filePath(name), "eski dosya");

        // Each window that comes up is acted on once, from the event loop it runs in.
        QStringList questions;
        QSet<QWidget *> handled;
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || handled.contains(modal))
                return;
            handled.insert(modal);
            QTimer::singleShot(0, modal, [&, modal] {
                if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                    // The name typed into the dialog's field, then "Kaydet".
                    dialog->setDirectory(folder.path());
                    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                    ASSERT_NE(name, nullptr);
                    name->setText(QString::fromUtf8(c.typed));
                    static_cast<QDialog *>(dialog)->accept();
                } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    questions << box->text();
                    box->button(QMessageBox::Yes)->click();
                }
            });
        });
        driver.start(10);
        EXPECT_TRUE(GridExport::exportToExcel(&grid, grid));
        driver.stop();

        ASSERT_EQ(questions.size(), 1) << questions.join(u'|').toStdString();
        EXPECT_TRUE(questions.first().contains(QStringLiteral("rapor.xls"))) << questions.first().toStdString();
        EXPECT_FALSE(questions.first().contains(QStringLiteral("rapor.csv"))) << questions.first().toStdString();
        EXPECT_EQ(readXls(folder.filePath(QStringLiteral("rapor.xls"))).sheets.value(0).at(17, 0).number(), 17);
        if (c.before.contains(QStringLiteral("rapor.csv"))) {
            EXPECT_EQ(contentOf(folder.filePath(QStringLiteral("rapor.csv"))), QByteArray("eski dosya"));
        }
    }
}

// The real save dialog offers the four types, .xls shown; the user picks another type
// and types a name without extension: the file is of the type picked.
TEST(ExportWithTheRealDialogs, TheTypePickedInTheDialogDecidesTheFile)
{
    MemoryRows rows(17);
    DataGrid grid;
    setUpMemoryColumns(grid);
    grid.setRowSource(&rows);
    for (const QString &filter : {XlsxFilter, CsvFilter, PdfFilter}) {
        QTemporaryDir folder;
        QStringList offered;
        QString shown;
        QTimer driver;
        bool handled = false;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || handled)
                return;
            handled = true;
            QTimer::singleShot(0, dialog, [&, dialog] {
                offered = dialog->nameFilters();
                shown = dialog->selectedNameFilter();
                dialog->setDirectory(folder.path());
                dialog->selectNameFilter(filter);
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(QStringLiteral("rapor"));
                static_cast<QDialog *>(dialog)->accept();
            });
        });
        driver.start(10);
        EXPECT_TRUE(GridExport::exportToExcel(&grid, grid));
        driver.stop();
        EXPECT_EQ(offered, (QStringList{XlsFilter, XlsxFilter, CsvFilter, PdfFilter}));
        EXPECT_EQ(shown, XlsFilter);
        const QString extension = filter == XlsxFilter ? QStringLiteral("xlsx")
                                  : filter == CsvFilter ? QStringLiteral("csv")
                                                        : QStringLiteral("pdf");
        EXPECT_EQ(filesIn(folder.path()), QStringList{QStringLiteral("rapor.") + extension});
    }
}

// A place where no file can be made: the standard error box names the file, nothing is
// written, and the window's grid keeps its order, filter and row.
TEST_F(ExportFlowTest, AFailedWriteShowsTheErrorBoxAndTheWindowStaysAsItWas)
{
    writeText(path(QStringLiteral("dosya")), "bir dosya");
    grid->sortBy(1, Qt::AscendingOrder);
    grid->setColumnFilter(3, QStringLiteral("TL"));
    const int rows = grid->rowCount();
    dialogs.saveAs(path(QStringLiteral("dosya/rapor")));
    EXPECT_FALSE(GridExport::exportToExcel(grid.get(), *grid));
    ASSERT_EQ(dialogs.shown().size(), 1);
    const Dialogs::Message box = dialogs.last();
    EXPECT_EQ(box.icon, Dialogs::Icon::Error);
    EXPECT_EQ(box.caption, Dialogs::programTitle());
    EXPECT_TRUE(box.text.contains(QDir::toNativeSeparators(path(QStringLiteral("dosya/rapor.xls"))))) << box.text.toStdString();
    EXPECT_FALSE(box.details.isEmpty());
    EXPECT_EQ(grid->sortColumn(), 1);
    EXPECT_EQ(grid->columnFilter(3), QStringLiteral("TL"));
    EXPECT_EQ(grid->rowCount(), rows);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"dosya"});
    EXPECT_EQ(contentOf(path(QStringLiteral("dosya"))), QByteArray("bir dosya"));
}

// The disk fills up halfway (a file size limit stands in for it): the error box, and the
// file saved before under that name is still there, whole.
TEST_F(LongExportFlowTest, AFullDiskShowsTheErrorBoxAndKeepsTheOldFile)
{
    DataGrid &g = grid;
    const QString target = path(QStringLiteral("rapor.xls"));
    writeText(target, "eski dosya");
    dialogs.saveAs(target);
    dialogs.answer(Dialogs::Yes);   // replace it
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = GridExport::exportToExcel(&g, g);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    ASSERT_EQ(dialogs.shown().size(), 2);   // the question, then the error
    EXPECT_EQ(dialogs.last().icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("disk dolu olabilir"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(contentOf(target), QByteArray("eski dosya"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"rapor.xls"});
}

// "İptal" pressed in the progress window while the file is being written: no file, no
// box after the question, and the file saved before under that name untouched.
TEST_F(LongExportFlowTest, CancellingTheProgressLeavesNoFileAndKeepsTheOldOne)
{
    DataGrid &g = grid;
    const QString target = path(QStringLiteral("rapor.xls"));
    writeText(target, "eski dosya");
    dialogs.saveAs(target);
    dialogs.answer(Dialogs::Yes);   // replace it
    QString label;
    QString button;
    Qt::WindowModality modality = Qt::NonModal;
    int shownAfter = 0;
    ProgressScript script([&](QProgressDialog &dialog) {
        label = dialog.labelText();
        modality = dialog.windowModality();
        shownAfter = dialog.minimumDuration();
        auto *cancel = dialog.findChild<QPushButton *>();
        ASSERT_NE(cancel, nullptr);
        button = cancel->text();
        // Well into the rows, when the file is being written.
        if (dialog.value() >= 700)
            cancel->click();
    });
    EXPECT_FALSE(GridExport::exportToExcel(&g, g));
    EXPECT_EQ(dialogs.shown().size(), 1);   // the question alone
    EXPECT_GT(script.advances(), 10);
    EXPECT_EQ(label, QStringLiteral("Excel dosyası yazılıyor..."));
    EXPECT_EQ(button, QStringLiteral("İptal"));
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(shownAfter, 500);
    EXPECT_EQ(contentOf(target), QByteArray("eski dosya"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{"rapor.xls"});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The progress window lets queued work run; a grid re-read or re-sorted meanwhile would
// mix two tables in one file, so there is no file and the error box says why.
TEST_F(LongExportFlowTest, AGridThatChangesDuringTheExportIsNotWritten)
{
    dialogs.saveAs(path(QStringLiteral("rapor")));
    bool sorted = false;
    ProgressScript script([&](QProgressDialog &dialog) {
        if (dialog.value() >= 300 && !sorted) {
            sorted = true;
            grid.sortBy(0, Qt::DescendingOrder);
        }
    });
    EXPECT_FALSE(GridExport::exportToExcel(&grid, grid));
    EXPECT_TRUE(sorted);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("değişti"))) << dialogs.last().text.toStdString();
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST_F(LongExportFlowTest, AnExportRunToItsEndReportsItsProgressToTheEnd)
{
    DataGrid &g = grid;
    int last = -1;
    ProgressScript script([&](QProgressDialog &dialog) { last = dialog.value(); });
    dialogs.saveAs(path(QStringLiteral("rapor")));
    EXPECT_TRUE(GridExport::exportToExcel(&g, g));
    EXPECT_EQ(last, 1000);
    EXPECT_EQ(readXls(path(QStringLiteral("rapor.xls")), 1).sheets.value(0).rows, 1 + 20000 + 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
