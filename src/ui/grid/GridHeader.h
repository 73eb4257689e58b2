#pragma once

#include <QHeaderView>

#include <vector>

class QLineEdit;

// The column headers of one band of a DataGrid: a fixed caption height and, when the
// filter row is shown, a text box under each filterable column in which the user types
// what the column's text must contain.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setCaptionHeight(int height);
    int captionHeight() const { return m_captionHeight; }
    void setFilterRowVisible(bool visible);
    bool isFilterRowVisible() const { return m_filterRow; }
    // Which sections offer a filter box, by logical index.
    void setFilterable(const std::vector<bool> &filterable);
    // Sets a box's text without reporting it as the user's.
    void setFilterText(int logical, const QString &text);
    QLineEdit *filterEditor(int logical) const;
    // Follows sizes, moves and scrolling of the sections.
    void placeFilterEditors();

    QSize sizeHint() const override;

signals:
    void filterEdited(int logical, const QString &text);

protected:
    void updateGeometries() override;

private:
    int filterHeight() const;

    int m_captionHeight = 23;
    bool m_filterRow = false;
    std::vector<QLineEdit *> m_editors;   // by logical index; nullptr where none
};
