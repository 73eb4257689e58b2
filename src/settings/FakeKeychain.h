#pragma once

#include "Keychain.h"

#include <QMap>
#include <QStringList>

// The test form of the keychain: entries in memory, available or not as the test says,
// and a record of the calls. It is in use for its lifetime.
class FakeKeychain : public Keychain
{
public:
    explicit FakeKeychain(bool available = true);

    Reading read(const QString &key) override;
    Outcome write(const QString &key, const QString &secret) override;
    Outcome remove(const QString &key) override;

    void setAvailable(bool available) { m_available = available; }
    const QMap<QString, QString> &entries() const { return m_entries; }
    void setEntry(const QString &key, const QString &secret) { m_entries.insert(key, secret); }
    // "read KEY", "write KEY", "remove KEY", in order; never the secrets.
    const QStringList &calls() const { return m_calls; }

private:
    bool m_available;
    QMap<QString, QString> m_entries;
    QStringList m_calls;
    ScopedKeychain m_installed;   // last: installs the fake once it exists
};
