/*
 * Runs RecurringPosting::post on a BackgroundWork with a connection of its own, first from postNow
 * and then from a single-shot timer set just after each midnight. m_work marks a running posting
 * and blocks a second one. When the work finishes, its handler clears m_work, reports a failure as
 * a warning or passes a non-empty result to the callback, and only then arms the next midnight.
 * The timer is therefore re-armed once per finished posting.
 */
#include "RecurringRun.h"

#include "BackgroundWork.h"
#include "Connection.h"
#include "Dialogs.h"

#include <QDateTime>
#include <QWidget>

#include <memory>

RecurringRun::RecurringRun(QWidget *window, DatabaseSettings settings, QString ledgerFile, Done done)
    : QObject(window), m_window(window), m_settings(std::move(settings)), m_ledgerFile(std::move(ledgerFile)),
      m_done(std::move(done))
{
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, [this] { postNow(QDate::currentDate()); });
}

RecurringRun::~RecurringRun()
{
    // Waits so that the posting's thread has ended before this object and the work, its child, are
    // destroyed.
    waitForPosting();
}

void RecurringRun::postNow(const QDate &today)
{
    // One posting at a time: a midnight that comes while the login's posting still runs
    // finds everything of that day posted by it.
    if (m_work)
        return;
    // Shared, so the result written on the worker thread is still alive when the finished handler
    // reads it.
    auto result = std::make_shared<RecurringPosting::Result>();
    // Copies, so the lambda captures plain values and never reads members of this object from the
    // worker thread.
    const DatabaseSettings settings = m_settings;
    const QString ledgerFile = m_ledgerFile;
    m_work = new BackgroundWork(
        [=] {
            Connection connection(QStringLiteral("DuzenliIslemler"));
            connection.useSettings(settings);
            connection.setDatabaseName(ledgerFile);
            connection.connect();
            try {
                *result = RecurringPosting::post(connection, today);
            } catch (...) {
                // On any failure the transaction is rolled back before the error is rethrown for
                // BackgroundWork to record, so no part of the posting stays.
                connection.rollbackAndDisconnect();
                throw;
            }
            connection.disconnect();
        },
        this);
    connect(m_work, &BackgroundWork::finished, this, [this, result] {
        // Cleared first, so postNow accepts a new posting from here on; the work object itself is
        // deleted later, after its error has been read.
        BackgroundWork *work = m_work;
        m_work = nullptr;
        if (work->error()) {
            Dialogs::Message message;
            message.text = QStringLiteral("Düzenli işlemler kaydedilemedi; hiçbiri yarım kaydedilmedi ve bir sonraki "
                                          "girişte yeniden denenecek.\n\n%1")
                               .arg(work->error()->message());
            message.caption = QStringLiteral("Uyarı");
            message.icon = Dialogs::Icon::Warning;
            message.details = work->error()->details();
            work->deleteLater();
            Dialogs::current().message(m_window, message);
        } else {
            work->deleteLater();
            // A posting that neither posted nor noted anything is not reported.
            if (m_done && (!result->posted.isEmpty() || !result->notices.isEmpty()))
                m_done(*result);
        }
        // Armed after failures too, so a failed day is tried again at the next midnight.
        scheduleMidnight();
    });
}

void RecurringRun::waitForPosting()
{
    if (m_work)
        m_work->wait();
}

void RecurringRun::scheduleMidnight()
{
    const QDateTime now = QDateTime::currentDateTime();
    // A second past midnight, so the new day has begun on every clock that is asked.
    const QDateTime next(now.date().addDays(1), QTime(0, 0, 1));
    // At 23:59:59 the wait is 2000 ms, to 00:00:01; the cap keeps the value within one day.
    m_midnight.start(static_cast<int>(std::min<qint64>(now.msecsTo(next), 24LL * 3600 * 1000)));
}
