#pragma once

#include "Keychain.h"

#include <chrono>
#include <optional>

namespace QKeychain {
class Job;
}

// The system's keychain through QtKeychain: the Secret Service over D-Bus on Linux (the
// GNOME keyring, KWallet, KeePassXC...), the Credential Manager on Windows. Entries are
// kept under the service name with the key as their account name.
//
// QtKeychain answers through a signal. Each call here waits for it in an event loop of its
// own that takes no user input, so the windows keep painting but nothing the user does
// runs in between; after the time-out the call gives up and reports the keychain
// unavailable. A keychain that did not answer once is not asked again in this run: a hung
// service would otherwise hold up every later call as long, and QtKeychain runs its jobs
// one after another, so the next would wait behind the one still pending anyway.
class SystemKeychain : public Keychain
{
public:
    static constexpr std::chrono::milliseconds DefaultTimeout{20000};

    // The default time-out leaves room for the system's own prompt to unlock a locked
    // keychain, which it shows while the call waits.
    explicit SystemKeychain(QString service = QStringLiteral("Nurv Harcama"),
                            std::chrono::milliseconds timeout = DefaultTimeout);

    Reading read(const QString &key) override;
    Outcome write(const QString &key, const QString &secret) override;
    Outcome remove(const QString &key) override;

    const QString &service() const { return m_service; }
    // False once a call has gone unanswered.
    bool responsive() const { return m_responsive; }

private:
    struct Answer
    {
        int error = 0;   // QKeychain::Error
        QString text;    // what a read found
    };

    // Starts the job (which deletes itself when it ends) and waits for it; nothing when it
    // did not answer in time.
    std::optional<Answer> run(QKeychain::Job *job);

    QString m_service;
    std::chrono::milliseconds m_timeout;
    bool m_responsive = true;
};
