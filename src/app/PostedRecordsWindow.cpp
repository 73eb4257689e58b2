/*
 * Builds a modal window from one recurring-posting result: the summary text on top, a read-only
 * table with one row per posted record, each notice as its own wrapped line, and a close button
 * that accepts the dialog. The result is read only in the constructor, so the window shows a
 * snapshot and never refreshes.
 */
#include "PostedRecordsWindow.h"

#include "Formats.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Starts null; the main window passes this pointer with its last posting result to
// WindowOpener::openModal.
PostedRecordsWindow *Frm_DuzenliKayitlar = nullptr;

PostedRecordsWindow::PostedRecordsWindow(const RecurringPosting::Result &result, QWidget *parent) : ModalWindow(parent)
{
    setObjectName(QStringLiteral("Frm_DuzenliKayitlar"));
    setWindowTitle(QStringLiteral("Kaydedilen Düzenli İşlemler"));
    resize(640, 420);
    auto *layout = new QVBoxLayout(this);
    auto *summary = new QLabel(RecurringPosting::summary(result), this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    // The row count comes from the posted list, so a result with only notices gives an empty
    // table. The five columns match the header labels set next.
    table = new QTableWidget(static_cast<int>(result.posted.size()), 5, this);
    table->setObjectName(QStringLiteral("table"));
    table->setHorizontalHeaderLabels({QStringLiteral("Tür"), QStringLiteral("Tarih"), QStringLiteral("Açıklama"),
                                      QStringLiteral("Tutar"), QStringLiteral("Para Birimi")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // The description column takes all spare width, so the other four keep their natural size.
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int row = 0; row < result.posted.size(); ++row) {
        const RecurringPosting::Posted &p = result.posted.at(row);
        // Any kind other than Expense is shown as a collection.
        const QStringList cells = {
            p.kind == RecurringEntry::Kind::Expense ? QStringLiteral("Harcama") : QStringLiteral("Tahsilat"),
            Formats::dateToText(p.date), p.description, Formats::formatNumber(QStringLiteral(",0.00"), p.amount), p.currency};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells.at(column));
            // Column 3 is the amount; right alignment lines up the figures.
            if (column == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(row, column, item);
        }
    }
    // Stretch factor 1 gives the table all extra height, while the summary, notices and button
    // keep their own.
    layout->addWidget(table, 1);
    for (const QString &notice : result.notices) {
        auto *line = new QLabel(notice, this);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    auto *close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}
