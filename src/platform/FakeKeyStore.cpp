/*
 * Passes each KeyStore call to a KeyTree after logging it, so lookups and failed creates also show
 * in calls().
 */
#include "FakeKeyStore.h"

FakeKeyStore::FakeKeyStore(const QString &text)
    : m_tree(text)
{
}

bool FakeKeyStore::createKey(const Path &path)
{
    // The call is logged even when it then fails.
    record(QStringLiteral("createKey"), path);
    if (m_createFails)
        return false;
    m_tree.createKey(path);
    return true;
}

bool FakeKeyStore::hasKey(const Path &path) const
{
    record(QStringLiteral("hasKey"), path);
    return m_tree.hasKey(path);
}

QStringList FakeKeyStore::valueNames(const Path &path) const
{
    record(QStringLiteral("valueNames"), path);
    return m_tree.valueNames(path);
}

void FakeKeyStore::deleteValue(const Path &path, const QString &name)
{
    record(QStringLiteral("deleteValue"), path);
    // The value name goes on the same line as its key path.
    m_calls.last() += QLatin1Char(' ') + name;
    m_tree.deleteValue(path, name);
}

void FakeKeyStore::deleteKey(const Path &path)
{
    record(QStringLiteral("deleteKey"), path);
    m_tree.deleteKey(path);
}

// It is const so that hasKey and valueNames log too, which is why m_calls is mutable.
void FakeKeyStore::record(const QString &call, const Path &path) const
{
    m_calls.append(call + QLatin1Char(' ') + path.join(QLatin1Char('\\')));
}
