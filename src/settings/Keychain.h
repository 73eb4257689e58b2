#pragma once

#include <QString>

// The system's store of secrets (the Secret Service on Linux, the Credential Manager on
// Windows), where a remembered password is kept rather than in a settings file. Every call
// answers before it returns; one that has to wait for the system waits a bounded time and
// then reports the keychain unavailable, so that its caller can fall back.
class Keychain
{
public:
    enum class Outcome {
        Done,
        NotFound,      // the keychain answered: nothing is kept under the key
        Unavailable,   // no keychain, a refusal or no answer in time
    };
    struct Reading
    {
        Outcome outcome = Outcome::Unavailable;
        QString secret;   // set when Done
    };

    virtual ~Keychain() = default;

    virtual Reading read(const QString &key) = 0;
    // Keeps the secret under the key, replacing what was there.
    virtual Outcome write(const QString &key, const QString &secret) = 0;
    // Done when nothing is kept under the key any more, whether or not something was.
    virtual Outcome remove(const QString &key) = 0;

    // The keychain in use: the system's unless a ScopedKeychain is alive. The system's is
    // made on first use, so a run whose tests put another in its place never touches it.
    static Keychain &current();
};

// Puts another keychain in use for its lifetime (not owned). Installers nest: the one
// before comes back when it goes.
class ScopedKeychain
{
public:
    explicit ScopedKeychain(Keychain &keychain);
    ~ScopedKeychain();
    ScopedKeychain(const ScopedKeychain &) = delete;
    ScopedKeychain &operator=(const ScopedKeychain &) = delete;

private:
    Keychain *m_previous;
};
