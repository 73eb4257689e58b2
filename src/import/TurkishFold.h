#pragma once

#include <QString>

// Text folded for matching words the way a Turkish reader would: lower case by the Turkish
// rules (İ→i, I→ı) and then without the marks (ç→c, ğ→g, ı→i, ö→o, ş→s, ü→u), so that
// "AÇIKLAMA", "Açıklama" and "Aciklama" all give "aciklama". Spaces are collapsed and the
// ends trimmed. Plain QtCore, so that the readers and later searches can use it without
// the widget kit.
QString foldTurkish(const QString &text);
