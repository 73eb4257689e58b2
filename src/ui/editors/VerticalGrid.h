#pragma once

#include <QScrollArea>
#include <QString>
#include <QVector>

class BoundEditor;
class QLabel;
class QVBoxLayout;

// One record as rows of caption and editor, top to bottom, with tinted category rows
// between them. Enter and Tab move to the next row's editor (Shift+Tab to the previous),
// passing over category rows, hidden rows and rows that do not take the focus; Tab on the
// last row goes on to the window's next control. A refused text keeps the focus in its row.
class VerticalGrid : public QScrollArea
{
    Q_OBJECT
public:
    enum RowOption {
        NoRowOptions = 0,
        ReadOnly = 0x1,       // shows the value, takes no input
        NotFocusable = 0x2,   // never takes the focus
        Emphasized = 0x4,     // value in bold blue
    };
    Q_DECLARE_FLAGS(RowOptions, RowOption)

    explicit VerticalGrid(QWidget *parent = nullptr);

    // Width of the captions column in pixels.
    void setCaptionWidth(int pixels);
    int captionWidth() const { return m_captionWidth; }

    // Each returns the new row's index. The grid takes the editor over.
    int addCategory(const QString &caption);
    int addRow(const QString &caption, BoundEditor *editor, RowOptions options = NoRowOptions);

    int rowCount() const { return int(m_rows.size()); }
    bool isCategory(int row) const { return m_rows.at(row).editor == nullptr; }
    QString caption(int row) const;
    BoundEditor *editor(int row) const { return m_rows.at(row).editor; }
    // The first row bound to the field (without regard to case); -1 when there is none.
    int rowOf(const QString &fieldName) const;

    void setRowVisible(int row, bool visible);
    bool isRowVisible(int row) const { return m_rows.at(row).visible; }
    void setRowOptions(int row, RowOptions options);
    RowOptions rowOptions(int row) const { return m_rows.at(row).options; }

    // Puts the focus into the row's editor with its text selected, ready for typing.
    void focusRow(int row);
    // The row whose editor has the focus; -1 when none has.
    int currentRow() const;
    // Commits every editor (see BoundEditor::commit), stopping at the first that refuses;
    // false then.
    bool commit();
    // Whether an editor holds typed text that has not reached its field yet.
    bool hasPendingEdit() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QWidget *line = nullptr;        // the whole row, hidden with it
        QLabel *caption = nullptr;
        BoundEditor *editor = nullptr;  // null for a category row
        RowOptions options;
        bool visible = true;
    };

    bool takesFocus(int row) const;
    // The next row from `from` in direction step (+1/-1) that takes the focus; -1 if none.
    int nextRow(int from, int step) const;
    int rowOfWidget(const QObject *widget) const;
    void applyOptions(const Row &row, RowOptions before);

    QWidget *m_body;
    QVBoxLayout *m_layout;
    QVector<Row> m_rows;
    int m_captionWidth = 106;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VerticalGrid::RowOptions)
