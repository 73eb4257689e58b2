#include "RawFetch.h"

#include "FbApi.h"
#include "TFrm_DataModule.h"

#include <QElapsedTimer>

#include <cstring>
#include <string>
#include <vector>

using namespace Firebird;

// The reference: what any program must at least do to have the rows in memory.
namespace {

struct RawRow
{
    int id = 0;
    int date = 0;
    std::string description;
    std::string currency;
    long long amount = 0;
    int dueDate = 0;
    short paid = 0;
    int group = 0;
    short day = 0, month = 0, year = 0;
    std::string unit, type, subtype, instrument;
    unsigned nulls = 0;
};

} // namespace

double rawFetchMs(TFrm_DataModule &module, const QString &statement)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<RawRow> rows;
    FbApi::Status st;
    IAttachment *att = module.Database.attachment();
    ITransaction *tra = module.Transaction1.handle();
    const QByteArray sql = statement.toUtf8();
    IStatement *stmt = att->prepare(&st, tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *meta = stmt->getOutputMetadata(&st);
    const unsigned count = meta->getCount(&st);
    std::vector<unsigned> offsets(count), nullOffsets(count), types(count);
    for (unsigned i = 0; i < count; ++i) {
        offsets[i] = meta->getOffset(&st, i);
        nullOffsets[i] = meta->getNullOffset(&st, i);
        types[i] = meta->getType(&st, i) & ~1u;
    }
    std::vector<unsigned char> buffer(meta->getMessageLength(&st));
    IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    auto text = [&](unsigned i) {
        quint16 len;
        std::memcpy(&len, buffer.data() + offsets[i], 2);
        return std::string(reinterpret_cast<const char *>(buffer.data() + offsets[i] + 2), len);
    };
    auto number = [&](unsigned i) -> long long {
        const unsigned char *p = buffer.data() + offsets[i];
        switch (types[i]) {
        case SQL_SHORT: { qint16 v; std::memcpy(&v, p, 2); return v; }
        case SQL_LONG: case SQL_TYPE_DATE: { qint32 v; std::memcpy(&v, p, 4); return v; }
        default: { qint64 v; std::memcpy(&v, p, 8); return v; }
        }
    };
    while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
        RawRow r;
        for (unsigned i = 0; i < count; ++i) {
            qint16 isNull;
            std::memcpy(&isNull, buffer.data() + nullOffsets[i], 2);
            if (isNull)
                r.nulls |= 1u << i;
        }
        auto txt = [&](unsigned i) { return (r.nulls >> i) & 1 ? std::string() : text(i); };
        auto num = [&](unsigned i) { return (r.nulls >> i) & 1 ? 0LL : number(i); };
        r.id = static_cast<int>(num(0));
        r.date = static_cast<int>(num(1));
        r.description = txt(2);
        r.currency = txt(3);
        r.amount = num(4);
        r.dueDate = static_cast<int>(num(5));
        r.paid = static_cast<short>(num(6));
        r.group = static_cast<int>(num(7));
        r.day = static_cast<short>(num(8));
        r.month = static_cast<short>(num(9));
        r.year = static_cast<short>(num(10));
        r.unit = txt(11);
        r.type = txt(12);
        r.subtype = txt(13);
        r.instrument = txt(14);
        rows.push_back(std::move(r));
    }
    rs->close(&st);
    meta->release();
    stmt->free(&st);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

