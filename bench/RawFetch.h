#pragma once

#include <QString>

#include <string>
#include <vector>

class TFrm_DataModule;
class Transaction;

namespace Firebird {
class IMessageMetadata;
class IResultSet;
class IStatement;
} // namespace Firebird

// A statement's rows straight through the Firebird API, decoded by hand from the message
// buffer: the least any program must do to have them, and so the reference the
// benchmarks measure the program against.
class RawCursor
{
public:
    RawCursor(TFrm_DataModule &module, Transaction &transaction, const QString &statement);
    ~RawCursor();
    RawCursor(const RawCursor &) = delete;
    RawCursor &operator=(const RawCursor &) = delete;

    bool next();
    unsigned columnCount() const { return static_cast<unsigned>(m_offsets.size()); }
    bool isNull(unsigned column) const;
    bool isText(unsigned column) const;
    // Integers, scaled numbers (unscaled) and dates (day numbers); 0 for null.
    long long number(unsigned column) const;
    // Fixed and varying texts as their bytes; empty for null.
    std::string text(unsigned column) const;

private:
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_meta = nullptr;
    Firebird::IResultSet *m_rows = nullptr;
    std::vector<unsigned> m_offsets, m_nullOffsets, m_types, m_lengths;
    std::vector<unsigned char> m_buffer;
};

// The expense list's rows (its columns in their order) fetched into plain structures.
// Milliseconds.
double rawFetchMs(TFrm_DataModule &module, const QString &statement);
