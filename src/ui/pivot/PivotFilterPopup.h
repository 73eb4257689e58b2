#pragma once

#include <QFrame>
#include <QList>
#include <QVariant>

class PivotGrid;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The drop-down of a field's value filter: every value of the field with a check box,
// "(Tümünü Göster)" to tick or clear them all, and "Tamam" and "İptal". "Tamam" keeps the
// records of the ticked values only.
class PivotFilterPopup : public QFrame
{
    Q_OBJECT
public:
    PivotFilterPopup(PivotGrid *grid, const QString &fieldName, QWidget *parent = nullptr);

    const QString &fieldName() const { return m_name; }
    // The values' texts, in the order shown, and whether each is ticked.
    QStringList texts() const;
    bool isChecked(const QString &text) const;
    void setChecked(const QString &text, bool checked);
    void setAllChecked(bool checked);

    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    // "Tamam": the filter applies and the drop-down closes.
    void accept();

    // The text an empty value is listed with.
    static QString emptyText();
    static QString allText();

private:
    void itemChanged(QListWidgetItem *item);
    void updateAllItem();

    PivotGrid *m_grid;
    QString m_name;
    QListWidget *m_list;
    QListWidgetItem *m_all;
    QList<QVariant> m_values;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_updating = false;
};
