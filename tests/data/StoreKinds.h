#pragma once

// The two ledger stores as the tests reach them: a local folder through the embedded
// engine, and the same folder through the Firebird test server (tools/test-server.sh
// starts it; its cases skip without it). A case written once over both kinds runs against
// each.

#include "DatabaseSettings.h"
#include "LocalLedgerStore.h"
#include "ServerLedgerStore.h"
#include "TestDatabase.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

struct LocalStoreKind
{
    using Store = LocalLedgerStore;
    static constexpr bool onServer = false;
    static QString unavailable() { return {}; }
    static DatabaseSettings settingsFor(const QString &folder) { return DatabaseSettings{folder, QStringLiteral("SYSDBA"), {}, false}; }
    // What may be read and written of the folder before the store uses it.
    static void prepare(const QString &) {}
};

struct ServerStoreKind
{
    using Store = ServerLedgerStore;
    static constexpr bool onServer = true;
    static QString unavailable()
    {
        return qEnvironmentVariable("NURV_TEST_SERVER").isEmpty() ? QStringLiteral("no Firebird test server (tools/test-server.sh)")
                                                                  : QString();
    }
    static DatabaseSettings settingsFor(const QString &folder)
    {
        return DatabaseSettings{qEnvironmentVariable("NURV_TEST_SERVER") + u':' + folder, QStringLiteral("SYSDBA"),
                                qEnvironmentVariable("NURV_TEST_SERVER_PASSWORD"), true};
    }
    // The server runs as a user of its own.
    static void prepare(const QString &folder) { openFolderToServer(folder); }
};

struct StoreKindNames
{
    template <typename Kind>
    static std::string GetName(int)
    {
        return Kind::onServer ? "Server" : "Local";
    }
};

using StoreKinds = ::testing::Types<LocalStoreKind, ServerStoreKind>;
