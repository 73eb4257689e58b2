#include "CheckEditor.h"

CheckEditor::CheckEditor(RecordSet *set, const QString &fieldName, QWidget *parent)
    : QCheckBox(parent), BoundEditor(this)
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_readOnly && !isLoading())
            writeNow(checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
    bind(set, fieldName);
}

void CheckEditor::showValue()
{
    const QString stored = fieldText().trimmed();
    setChecked(stored == u'1' || stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
}

void CheckEditor::nextCheckState()
{
    if (!m_readOnly)
        QCheckBox::nextCheckState();
}
