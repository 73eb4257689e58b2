#pragma once

#include "KeyStore.h"
#include "KeyTree.h"

// A key store in memory, written and read as the text of the settings file (see KeyTree),
// that records every call, so that a test can check the steps taken against it and what
// was left.
class FakeKeyStore : public KeyStore
{
public:
    explicit FakeKeyStore(const QString &text = {});

    // Every later createKey fails, as with a registry the user may not write.
    void failCreateKey() { m_createFails = true; }

    QString text() const { return m_tree.text(); }
    // One line per call: "createKey Software\FIBC_Software\Aliases",
    // "deleteValue Software\FIBC_Software\Aliases\A DBName", ...
    const QStringList &calls() const { return m_calls; }

    bool createKey(const Path &path) override;
    bool hasKey(const Path &path) const override;
    QStringList valueNames(const Path &path) const override;
    void deleteValue(const Path &path, const QString &name) override;
    void deleteKey(const Path &path) override;

private:
    void record(const QString &call, const Path &path) const;

    KeyTree m_tree;
    bool m_createFails = false;
    mutable QStringList m_calls;
};
