#pragma once

#include <QString>
#include <QTemporaryFile>
#include <QtGlobal>

#include <array>
#include <cstring>
#include <vector>

// A BIFF8 record under construction: little-endian fields appended one after another.
class BiffRecord
{
public:
    // The most data one record may carry; longer contents go on in CONTINUE records.
    static constexpr int MaxData = 8224;

    explicit BiffRecord(quint16 type) : m_type(type) {}

    quint16 type() const { return m_type; }
    // Empties the record and gives it another type (a CONTINUE after the full record).
    void restart(quint16 type)
    {
        m_type = type;
        m_size = 0;
    }
    int size() const { return m_size; }
    int room() const { return MaxData - m_size; }
    const uchar *data() const { return m_data.data(); }

    BiffRecord &u8(quint8 v) { m_data[m_size++] = v; return *this; }
    BiffRecord &u16(quint16 v) { return put(&v, 2); }
    BiffRecord &u32(quint32 v) { return put(&v, 4); }
    BiffRecord &f64(double v) { return put(&v, 8); }
    // Characters in the record's form: one byte each when compressed, else UTF-16.
    BiffRecord &chars(const char16_t *text, int count, bool compressed);

private:
    BiffRecord &put(const void *v, int n)
    {
        // The file format is little-endian, as is every machine the program runs on.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        std::memcpy(m_data.data() + m_size, v, n);
        m_size += n;
        return *this;
    }

    quint16 m_type;
    int m_size = 0;
    std::array<uchar, MaxData> m_data;
};

// Where a stream's bytes go. Throws XlsError when they cannot be written.
class BiffSink
{
public:
    virtual ~BiffSink() = default;
    virtual void write(const uchar *data, size_t size) = 0;
};

// The worksheets' records, kept in a temporary file until the workbook's globals, which
// come first in the file but hold the texts of every sheet, are known. The file is made
// beside the target (the same disk) and removed with this object.
class BiffSpool : public BiffSink
{
public:
    // Throws XlsError, naming the target, when the folder takes no file.
    explicit BiffSpool(const QString &targetFileName);

    void write(const uchar *data, size_t size) override;
    // Hands everything written to the sink.
    void copyTo(BiffSink &sink);

private:
    QString m_target;
    QTemporaryFile m_file;
};

// Records written through a buffer into a sink, or only counted: the writer counts the
// globals first to know where each sheet will begin.
class BiffStream
{
public:
    // Without a sink the stream only counts.
    explicit BiffStream(BiffSink *sink = nullptr);
    BiffStream(const BiffStream &) = delete;
    BiffStream &operator=(const BiffStream &) = delete;

    qint64 position() const { return m_position; }

    void write(const BiffRecord &record) { write(record.type(), record.data(), record.size()); }
    void write(quint16 type, const uchar *data, int size);
    // Hands what is buffered to the sink.
    void flush();

private:
    BiffSink *m_sink;
    qint64 m_position = 0;
    std::vector<uchar> m_buffer;
    size_t m_used = 0;
};
