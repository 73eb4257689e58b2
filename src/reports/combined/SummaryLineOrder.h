#pragma once

#include "DataSetRowSource.h"

#include <QStringList>

#include <vector>

class DataSet;

// The yearly summary's lines as the grid shows them: the stored procedure's lines with
// the item lines of each section in the Turkish alphabet's order ("Işık" before
// "İletişim", "Kırtasiye" before "Kira"). The procedure orders them by a collation of the
// database that is not the Turkish one, and the ledger's schema is not the program's to
// change; so the lines are read in full and put in order here. The marker lines stay in
// their places, and so do the procedure's lines for records without a name (texts in
// parentheses), last in their section.
class SummaryLineOrder : public GridRowSource
{
    Q_OBJECT
public:
    // The lines' text is the field; the markers are the lines that open or close a section.
    SummaryLineOrder(DataSet &lines, const QString &textField, const QStringList &markers, QObject *parent = nullptr);

    // Reads every line and orders the item lines; a dataset just opened shows in the
    // procedure's order until then. Throws the data layer's errors.
    void sortLines();

    bool isActive() const override;
    int fieldCount() const override;
    const FieldInfo &fieldInfo(int field) const override;
    int fieldIndex(const QString &name) const override;
    int fetchedCount() const override;
    bool fetchedAll() const override;
    bool ensureRow(int row) override;
    void fetchAll() override;
    QVariant valueAt(int row, int field) const override;
    int currentRow() const override;
    void moveTo(int row) override;
    bool isEditing() const override;
    void setValue(int field, const QVariant &value) override;
    void post() override;
    void cancel() override;

private:
    // The dataset's row shown at the row, and the other way round.
    int lineAt(int row) const;
    int rowOf(int line) const;
    // Anything but new rows at the end undoes the order: the lines are shown as they come.
    void dropOrder();

    DataSetRowSource m_lines;
    QString m_textField;
    QStringList m_markers;
    std::vector<int> m_lineAt;
    std::vector<int> m_rowOf;
};
