/*
 * A horizontal header whose height is a fixed caption height plus an optional filter row. The
 * filter row is the viewport's bottom margin, and it holds one line edit under each filterable
 * logical section. setFilterable rebuilds the editors. Every section resize, move and geometry
 * update puts them back under their sections. What the user types comes out through filterEdited
 * with the section's logical index.
 */
#include "GridHeader.h"

#include <QLineEdit>

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::placeFilterEditors);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::placeFilterEditors);
}

void GridHeader::setCaptionHeight(int height)
{
    m_captionHeight = height;
    updateGeometry();
    // updateGeometry tells the layout the size hint changed; updateGeometries resets the margin
    // and moves the editors to the new caption bottom.
    updateGeometries();
}

void GridHeader::setFilterRowVisible(bool visible)
{
    m_filterRow = visible;
    updateGeometry();
    updateGeometries();
}

int GridHeader::filterHeight() const
{
    // Example: a font 15 pixels high gives a 23-pixel filter row; with the row hidden it is 0,
    // which also removes the viewport margin.
    return m_filterRow ? fontMetrics().height() + 8 : 0;
}

void GridHeader::setFilterable(const std::vector<bool> &filterable)
{
    // The old editors are deleted before the rebuild; afterwards m_editors has one entry per given
    // flag, indexed by logical section.
    for (QLineEdit *e : m_editors)
        delete e;
    m_editors.assign(filterable.size(), nullptr);
    for (size_t i = 0; i < filterable.size(); ++i) {
        if (!filterable[i])
            continue;
        auto *editor = new QLineEdit(this);
        editor->setPlaceholderText(QStringLiteral("Filtre..."));
        editor->setToolTip(QStringLiteral("Bu sütunda geçen metni yazın"));
        editor->setClearButtonEnabled(true);
        editor->setFrame(false);
        const int logical = static_cast<int>(i);
        // The clear button counts as an edit too.
        connect(editor, &QLineEdit::textEdited, this, [this, logical](const QString &text) { emit filterEdited(logical, text); });
        m_editors[i] = editor;
    }
    placeFilterEditors();
}

void GridHeader::setFilterText(int logical, const QString &text)
{
    if (QLineEdit *editor = filterEditor(logical)) {
        const QSignalBlocker quiet(editor);
        editor->setText(text);
    }
}

QLineEdit *GridHeader::filterEditor(int logical) const
{
    // Out-of-range or non-filterable sections give nullptr, which setFilterText relies on to do
    // nothing.
    return logical >= 0 && logical < static_cast<int>(m_editors.size()) ? m_editors[static_cast<size_t>(logical)] : nullptr;
}

QSize GridHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), m_captionHeight + filterHeight());
}

void GridHeader::updateGeometries()
{
    QHeaderView::updateGeometries();
    // The captions keep the top; the filter boxes live in the margin below them.
    setViewportMargins(0, 0, 0, filterHeight());
    // Placed after the base class has laid out the sections, so sectionViewportPosition already
    // reflects the current scroll offset.
    placeFilterEditors();
}

void GridHeader::placeFilterEditors()
{
    const int height = filterHeight();
    for (size_t i = 0; i < m_editors.size(); ++i) {
        QLineEdit *editor = m_editors[i];
        if (!editor)
            continue;
        const int logical = static_cast<int>(i);
        // Editors for sections beyond the header's count, or for hidden sections, are hidden
        // rather than placed.
        if (!m_filterRow || logical >= count() || isSectionHidden(logical)) {
            editor->hide();
            continue;
        }
        // One pixel is left free on the right and at the bottom of each box.
        editor->setGeometry(sectionViewportPosition(logical), m_captionHeight, sectionSize(logical) - 1, height - 1);
        editor->show();
    }
}
