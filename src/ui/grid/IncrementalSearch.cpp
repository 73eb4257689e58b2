/*
 * Keeps the search text, which extends only while keys arrive within PauseMs of the last accepted
 * one.
 */
#include "IncrementalSearch.h"

QString IncrementalSearch::extended(const QString &typed, qint64 nowMs) const
{
    if (m_text.isEmpty() || nowMs - m_lastMs > PauseMs)
        return typed;
    return m_text + typed;
}

void IncrementalSearch::accept(const QString &text, qint64 nowMs)
{
    m_text = text;
    m_lastMs = nowMs;
}
