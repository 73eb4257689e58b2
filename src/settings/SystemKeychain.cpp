#include "SystemKeychain.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <utility>

SystemKeychain::SystemKeychain(QString service, std::chrono::milliseconds timeout)
    : m_service(std::move(service)), m_timeout(timeout)
{
}

std::optional<SystemKeychain::Answer> SystemKeychain::run(QKeychain::Job *job)
{
    if (!m_responsive) {
        delete job;
        return std::nullopt;
    }
    // Never a plain-text file in the keychain's stead: no keychain is reported as such.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);

    QEventLoop loop;
    std::optional<Answer> answer;
    // The loop is the connection's context: a job that answers after the time-out finds
    // the connection gone with the loop and ends on its own.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *done) {
        Answer a{int(done->error()), {}};
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(done); reading && done->error() == QKeychain::NoError)
            a.text = reading->textData();
        answer = std::move(a);
        loop.quit();
    });
    QTimer::singleShot(m_timeout, &loop, &QEventLoop::quit);
    job->start();
    if (!answer)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!answer)
        m_responsive = false;
    return answer;
}

Keychain::Reading SystemKeychain::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const std::optional<Answer> answer = run(job);
    if (!answer)
        return {};
    switch (answer->error) {
    case QKeychain::NoError:
        return {Outcome::Done, answer->text};
    case QKeychain::EntryNotFound:
        return {Outcome::NotFound, {}};
    default:
        return {};
    }
}

Keychain::Outcome SystemKeychain::write(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const std::optional<Answer> answer = run(job);
    return answer && answer->error == QKeychain::NoError ? Outcome::Done : Outcome::Unavailable;
}

Keychain::Outcome SystemKeychain::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const std::optional<Answer> answer = run(job);
    if (!answer)
        return Outcome::Unavailable;
    // Some keychains report an entry that was not there, others do not.
    return answer->error == QKeychain::NoError || answer->error == QKeychain::EntryNotFound ? Outcome::Done
                                                                                           : Outcome::Unavailable;
}
