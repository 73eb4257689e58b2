#pragma once

#include <QString>
#include <QtGlobal>

// The text typed into a read-only grid to find a row. It grows while keys follow each
// other quickly and starts afresh after a pause; a text no row starts with is not taken.
class IncrementalSearch
{
public:
    static constexpr qint64 PauseMs = 1000;

    // What to search for when 'typed' arrives at nowMs (milliseconds on any clock).
    QString extended(const QString &typed, qint64 nowMs) const;
    // The search found a row: the text stands.
    void accept(const QString &text, qint64 nowMs);
    // Backspace: the text without its last character.
    QString shortened() const { return m_text.chopped(m_text.isEmpty() ? 0 : 1); }
    void clear() { m_text.clear(); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    qint64 m_lastMs = 0;
};
