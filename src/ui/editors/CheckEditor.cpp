/*
 * A check box bound to a field. A click writes the checked or unchecked text at once. Showing the
 * field turns its stored text into a check state, using the given reading or the default rule.
 */
#include "CheckEditor.h"

CheckEditor::CheckEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : QCheckBox(parent), BoundEditor(this)
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        // Clicks are not written back while the editor is read-only or loading.
        if (!m_readOnly && !isLoading())
            writeNow(checked ? m_checkedText : m_uncheckedText);
    });
    bind(set, fieldName);
}

void CheckEditor::setStoredForm(const QString &checked, const QString &unchecked,
                                std::function<bool(const QString &)> readsChecked)
{
    m_checkedText = checked;
    m_uncheckedText = unchecked;
    m_readsChecked = std::move(readsChecked);
    refresh();
}

void CheckEditor::showValue()
{
    const QString stored = fieldText().trimmed();
    if (m_readsChecked) {
        setChecked(m_readsChecked(stored));
        return;
    }
    // Compared case-insensitively, so "true" also reads as checked; any other text, empty
    // included, reads as unchecked.
    setChecked(stored == u'1' || stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

void CheckEditor::nextCheckState()
{
    // When read-only, the state does not toggle on a click.
    if (!m_readOnly)
        QCheckBox::nextCheckState();
}
