#pragma once

#include "FixedDialog.h"
#include "InstalmentSchedule.h"
#include "LedgerKind.h"

#include <optional>

class DataGrid;
class MemDataSet;
class QPushButton;
class ScheduleRowSource;
class VerticalGrid;

// Which records the instalment entry writes: 1 expenses, 2 collections, 0 none. The
// caller sets it before it opens the window; the window sets it back to 0 when it closes.
extern int instalmentMode;

// What "Taksit Ekle" of the expense and collection lists calls: sets the mode for the
// kind and opens the instalment entry modally. After a save the kind's list dataset, when
// it is open, has been re-read.
void openInstalmentEntry(LedgerKind kind);

// The instalment entry: one purchase or receipt paid in instalments (date, total,
// currency, payment instrument, description and lookups), how the instalments fall due
// (first due date, a day of the month or an interval in days, the count), a preview of
// the due dates and amounts, and "Kaydet", which writes one ledger record per instalment,
// all under one group number. A plan is saved whole or not at all.
class TFrm_Taksit_Giris : public FixedDialog
{
    Q_OBJECT
public:
    explicit TFrm_Taksit_Giris(QWidget *parent = nullptr);

    MemDataSet *Tbl_Taksit;       // the input record
    VerticalGrid *inputGrid;      // its rows
    DataGrid *previewGrid;        // the schedule
    QPushButton *cxButton3;       // "&Taksitlendir"
    QPushButton *cxButton1;       // "&Kaydet"
    QPushButton *cxButton2;       // "İ&ptal"

    void FormShow() override;
    void FormClose() override;
    void cxButton3Click();
    void cxButton1Click();
    void cxButton2Click();

    // The mode the window was opened in.
    int mode() const { return m_mode; }
    ScheduleRowSource &preview() const { return *m_preview; }
    // The editor of an input field (case-insensitive); null when there is none.
    QWidget *editorOf(const QString &field) const;

private:
    void addInputRows();
    void buildLayout();
    std::optional<LedgerKind> kind() const;
    // The input as the schedule takes it, after the editors have written what was typed.
    bool readInput(InstalmentSchedule::Input &input);
    // Runs the schedule and fills the preview; false when it stopped, after saying why
    // (with the focus on the field to correct) and clearing the preview.
    bool schedule(InstalmentSchedule::Result &result);
    void warn(const QString &text, const QString &field);
    void save(LedgerKind kind, const QList<InstalmentSchedule::Instalment> &rows);

    int m_mode;
    ScheduleRowSource *m_preview;
};

extern TFrm_Taksit_Giris *Frm_Taksit_Giris;
