#include "ServiceManager.h"

#include "DataError.h"
#include "FbApi.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

using namespace Firebird;

namespace {

// The longest block of backup data sent in one exchange (the length field has 16 bits).
constexpr int SendBlock = 32000;
// The answer of one exchange; the service fills it as far as it can.
constexpr int AnswerSize = 32768;
// How long one exchange waits for the service to have something to say, in seconds.
constexpr char PollSeconds = 1;

// An SPB made with the client library's builder, freed however the building ends.
class Spb
{
public:
    explicit Spb(unsigned kind)
    {
        FbApi::call([&] { m_builder = FbApi::util()->getXpbBuilder(&m_status, kind, nullptr, 0); });
    }
    ~Spb() { m_builder->dispose(); }
    Spb(const Spb &) = delete;
    Spb &operator=(const Spb &) = delete;

    Spb &tag(unsigned char tag)
    {
        FbApi::call([&] { m_builder->insertTag(&m_status, tag); });
        return *this;
    }
    Spb &text(unsigned char tag, const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        FbApi::call([&] { m_builder->insertString(&m_status, tag, utf8.constData()); });
        return *this;
    }
    Spb &number(unsigned char tag, int value)
    {
        FbApi::call([&] { m_builder->insertInt(&m_status, tag, value); });
        return *this;
    }
    QByteArray bytes()
    {
        return FbApi::call([&] {
            return QByteArray(reinterpret_cast<const char *>(m_builder->getBuffer(&m_status)),
                              static_cast<int>(m_builder->getBufferLength(&m_status)));
        });
    }

private:
    FbApi::Status m_status;
    IXpbBuilder *m_builder = nullptr;
};

void appendLength(QByteArray &buffer, int length)
{
    buffer.append(char(length & 0xFF));
    buffer.append(char((length >> 8) & 0xFF));
}

// Little-endian integers of the answer, as the client library writes them.
int readInteger(const QByteArray &answer, qsizetype at, int size)
{
    int value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(answer.at(at + i));
    return value;
}

// The items of one answer that the loops below look at.
struct Answer
{
    QByteArray data;          // isc_info_svc_to_eof or isc_info_svc_line
    int stdinWanted = 0;      // isc_info_svc_stdin: bytes the service asks for
    bool more = false;        // truncated, timed out or not ready: ask again
    bool running = false;     // isc_info_svc_running: the service's thread has not ended
};

Answer parse(const QByteArray &answer)
{
    Answer parsed;
    qsizetype at = 0;
    while (at < answer.size()) {
        const auto item = static_cast<unsigned char>(answer.at(at++));
        switch (item) {
        case isc_info_end:
            return parsed;
        case isc_info_svc_to_eof:
        case isc_info_svc_line: {
            const int length = readInteger(answer, at, 2);
            parsed.data.append(answer.mid(at + 2, length));
            at += 2 + length;
            break;
        }
        case isc_info_svc_stdin:
            parsed.stdinWanted = readInteger(answer, at, 4);
            at += 4;
            break;
        case isc_info_svc_running:
            parsed.running = readInteger(answer, at, 4) != 0;
            at += 4;
            break;
        case isc_info_truncated:
        case isc_info_svc_timeout:
        case isc_info_data_not_ready:
            parsed.more = true;
            break;
        default:
            // Nothing else was asked for; the rest cannot be read.
            return parsed;
        }
    }
    return parsed;
}

// Every line of gbak's report starts with its name; an error or a warning says so right
// after it.
const QString ReportPrefix = QStringLiteral("gbak:");

void failOnComplaints(const QStringList &report)
{
    const QStringList faults = ServiceManager::complaints(report);
    if (!faults.isEmpty())
        throw DbError(QStringLiteral("Veri tabanı hizmeti işini hatayla bitirdi."), faults.join(u'\n'), {});
}

// Create, never replace: a database of that name stays as it is. Only a claim, which this
// program made for the restore a moment ago, is replaced.
int restoreOption(ServiceManager::Over over)
{
    return over == ServiceManager::Over::Claim ? isc_spb_res_replace : isc_spb_res_create;
}

QByteArray pollItems()
{
    QByteArray send;
    send.append(char(isc_info_svc_timeout));
    appendLength(send, 4);
    send.append(PollSeconds).append(char(0)).append(char(0)).append(char(0));
    return send;
}

} // namespace

ServiceManager::ServiceManager(const QString &server, const QString &user, const QString &password, bool hasPassword)
{
    Spb spb(IXpbBuilder::SPB_ATTACH);
    spb.text(isc_spb_user_name, user);
    if (hasPassword)
        spb.text(isc_spb_password, password);
    // Folder names may hold Turkish letters: paths travel as UTF-8.
    spb.tag(isc_spb_utf8_filename);
    const QByteArray attach = spb.bytes();
    const QByteArray name =
        (server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr")).toUtf8();
    FbApi::Status st;
    m_service = FbApi::attach([&] {
        return FbApi::provider()->attachServiceManager(&st, name.constData(), static_cast<unsigned>(attach.size()),
                                                       reinterpret_cast<const unsigned char *>(attach.constData()));
    });
}

ServiceManager::~ServiceManager()
{
    FbApi::Status st;
    try {
        m_service->detach(&st);
    } catch (const FbException &) {
        m_service->release();
    }
}

void ServiceManager::start(const QByteArray &spb)
{
    FbApi::Status st;
    FbApi::call([&] {
        m_service->start(&st, static_cast<unsigned>(spb.size()), reinterpret_cast<const unsigned char *>(spb.constData()));
    });
}

QByteArray ServiceManager::query(const QByteArray &send, const QByteArray &receiveItems)
{
    QByteArray answer(AnswerSize, char(isc_info_end));
    FbApi::Status st;
    // A service that failed reports its error here, as the status of the exchange.
    FbApi::call([&] {
        m_service->query(&st, static_cast<unsigned>(send.size()), reinterpret_cast<const unsigned char *>(send.constData()),
                         static_cast<unsigned>(receiveItems.size()),
                         reinterpret_cast<const unsigned char *>(receiveItems.constData()),
                         static_cast<unsigned>(answer.size()), reinterpret_cast<unsigned char *>(answer.data()));
    });
    return answer;
}

QByteArray ServiceManager::backup(const QString &databasePath)
{
    start(Spb(IXpbBuilder::SPB_START)
              .tag(isc_action_svc_backup)
              .text(isc_spb_dbname, databasePath)
              .text(isc_spb_bkp_file, QStringLiteral("stdout"))
              .bytes());
    const QByteArray send = pollItems() + char(isc_info_end);
    const QByteArray receive(1, char(isc_info_svc_to_eof));
    QByteArray backup;
    for (;;) {
        const Answer answer = parse(query(send, receive));
        backup.append(answer.data);
        // The output ends with an empty block.
        if (answer.data.isEmpty() && !answer.more)
            return backup;
    }
}

void ServiceManager::restore(const QByteArray &backup, const QString &databasePath, Over over)
{
    QBuffer buffer;
    buffer.setData(backup);
    buffer.open(QIODevice::ReadOnly);
    restore(buffer, databasePath, over);
}

void ServiceManager::restore(QIODevice &backup, const QString &databasePath, Over over)
{
    start(Spb(IXpbBuilder::SPB_START)
              .tag(isc_action_svc_restore)
              .text(isc_spb_bkp_file, QStringLiteral("stdin"))
              .text(isc_spb_dbname, databasePath)
              .number(isc_spb_options, restoreOption(over))
              .bytes());
    QByteArray receive;
    receive.append(char(isc_info_svc_stdin)).append(char(isc_info_svc_line));
    int wanted = 0;
    bool readFailed = false;
    QStringList report;
    for (;;) {
        QByteArray send = pollItems();
        if (wanted > 0) {
            // The service reads the backup as it asks for it; an empty block is the end.
            QByteArray block = readFailed ? QByteArray() : backup.read(std::min(wanted, SendBlock));
            if (block.isNull() && !backup.atEnd())
                readFailed = true;
            send.append(char(isc_info_svc_line));
            appendLength(send, static_cast<int>(block.size()));
            send.append(block);
        }
        send.append(char(isc_info_end));
        const Answer answer = parse(query(send, receive));
        wanted = answer.stdinWanted;
        if (!answer.data.isEmpty())
            report << QString::fromUtf8(answer.data);
        if (answer.data.isEmpty() && wanted == 0 && !answer.more)
            break;
    }
    if (readFailed)
        throw DbError(QStringLiteral("Yedek dosyası okunamadı."), backup.errorString(), {});
    failOnComplaints(report);
}

QStringList ServiceManager::waitForEnd()
{
    const QByteArray send = pollItems() + char(isc_info_end);
    const QByteArray receive(1, char(isc_info_svc_to_eof));
    QByteArray output;
    try {
        for (;;) {
            const Answer answer = parse(query(send, receive));
            output.append(answer.data);
            if (answer.data.isEmpty() && !answer.more)
                break;
        }
    } catch (...) {
        // A service that failed (a ledger another process holds) says so before its thread
        // has ended: the same wait keeps the process that ends on that error from crashing.
        waitForThreadEnd();
        throw;
    }
    waitForThreadEnd();
    const QStringList report = QString::fromUtf8(output).split(u'\n');
    failOnComplaints(report);
    return report;
}

void ServiceManager::waitForThreadEnd() noexcept
{
    // The output ends a moment before the service's thread does, and that thread still
    // runs a little after it reports that it no longer does. An embedded engine unloaded
    // under it (the process ending right after a backup, as harcama-setup does) crashes in
    // it: measured on Firebird 3.0.11, about one run in ten of "gbak -se service_mgr" and
    // of ours. Waiting for the report and a tenth of a second more left none in a hundred.
    const QByteArray running(1, char(isc_info_svc_running));
    try {
        while (parse(query(QByteArray(1, char(isc_info_end)), running)).running)
            QThread::msleep(5);
    } catch (...) {
        // A service that cannot be asked any more has nothing left to wait for.
    }
    QThread::msleep(100);
}

QStringList ServiceManager::backupToFile(const QString &databasePath, const QString &backupPath)
{
    // Verbose: without output to read, the end of the output comes before the service has
    // let go of the database, and an embedded engine shut down in that moment (the program
    // ending) crashes in the service's thread. The lines are read and dropped.
    start(Spb(IXpbBuilder::SPB_START)
              .tag(isc_action_svc_backup)
              .text(isc_spb_dbname, databasePath)
              .text(isc_spb_bkp_file, backupPath)
              .tag(isc_spb_verbose)
              .bytes());
    return waitForEnd();
}

QStringList ServiceManager::restoreFromFile(const QString &backupPath, const QString &databasePath, Over over)
{
    start(Spb(IXpbBuilder::SPB_START)
              .tag(isc_action_svc_restore)
              .text(isc_spb_bkp_file, backupPath)
              .text(isc_spb_dbname, databasePath)
              .number(isc_spb_options, restoreOption(over))
              // Read to its end for the same reason as the backup's.
              .tag(isc_spb_verbose)
              .bytes());
    return waitForEnd();
}

QStringList ServiceManager::complaints(const QStringList &report)
{
    QStringList faults;
    for (const QString &text : report) {
        for (const QString &raw : text.split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            // What is not a line of gbak's progress (the prompt for a next volume, the
            // "ERROR: ..." that follows it) is a fault, as is a progress line that says it.
            if (!line.startsWith(ReportPrefix)) {
                faults << line;
                continue;
            }
            const QString said = line.mid(ReportPrefix.size()).trimmed();
            if (said.startsWith(QLatin1String("ERROR"), Qt::CaseInsensitive)
                || said.startsWith(QLatin1String("WARNING"), Qt::CaseInsensitive))
                faults << line;
        }
    }
    return faults;
}

QMap<QString, qint64> ServiceManager::recordsWritten(const QStringList &report)
{
    // "gbak:    writing data for table TBL_HARCAMA", then "gbak:10000 records written"
    // every ten thousand records and once more with the table's total.
    static const QRegularExpression table(QStringLiteral("^gbak:\\s*writing data for table (\\S+)\\s*$"));
    static const QRegularExpression written(QStringLiteral("^gbak:\\s*(\\d+) records written\\s*$"));
    QMap<QString, qint64> counts;
    QString current;
    for (const QString &text : report) {
        for (const QString &raw : text.split(u'\n')) {
            const QString line = raw.trimmed();
            if (const QRegularExpressionMatch m = table.match(line); m.hasMatch()) {
                current = m.captured(1);
                counts.insert(current, 0);
            } else if (const QRegularExpressionMatch m = written.match(line); m.hasMatch() && !current.isEmpty()) {
                counts.insert(current, m.captured(1).toLongLong());
            } else if (line.startsWith(ReportPrefix)) {
                current.clear();
            }
        }
    }
    return counts;
}
