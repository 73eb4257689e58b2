/*
 * A line edit that starts the ledger search on Enter and takes the focus on Ctrl+F from anywhere
 * in its window.
 */
#include "SearchBox.h"

#include "ErrorGuard.h"
#include "TFrm_Arama.h"

#include <QShortcut>

SearchBox::SearchBox(QWidget *parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("searchBox"));
    setPlaceholderText(QStringLiteral("Ara (Ctrl+F)"));
    setToolTip(QStringLiteral("Harcamalarda ve tahsilatlarda arar: kelimeler, tutar (1.234,56), tutar aralığı "
                              "(100-250), tarih (13.12.2026), ay (12.2026) ya da yıl (2026)"));
    setClearButtonEnabled(true);
    setMinimumWidth(200);
    // The shortcut belongs to the box's window, wherever the focus is in it.
    auto *focus = new QShortcut(QKeySequence::Find, this);
    focus->setContext(Qt::WindowShortcut);
    connect(focus, &QShortcut::activated, this, [this] {
        setFocus(Qt::ShortcutFocusReason);
        // The old text is selected, so typing replaces it.
        selectAll();
    });
    // The box does not check the text; openSearch refuses a text with nothing to search for, so an
    // empty box only shows a message.
    ErrorGuard::connect(this, &QLineEdit::returnPressed, this, [this] { openSearch(window(), text()); });
}
