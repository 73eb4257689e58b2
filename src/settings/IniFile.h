#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>

#include <optional>

// An INI file read and written the way the Windows INI service does it, so
// that files written by the Windows program and by hand read alike:
// - section and key names match without regard to case; keys may hold blanks;
// - blanks around names and values are trimmed, and one pair of matching
//   quotes around a value is removed;
// - CRLF and LF line ends, UTF-8 and Windows-1254 (each with or without a
//   UTF-8 byte-order mark) are read;
// - missing files, sections and keys read as the default; lines that are
//   neither a section, a key nor a comment are ignored; of two equal keys the
//   first counts.
// Writing changes only the line of the key written (or adds one) and keeps
// every other byte, the line ends and the encoding of the file.
class IniFile
{
public:
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }
    // Whether the file was there when it was read.
    bool exists() const { return m_exists; }
    // Why a file that is there could not be read (the system's words); empty when it was.
    const QString &readError() const { return m_readError; }

    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;

    // Throws AppError for a name or value that an INI line cannot hold
    // (line breaks, '=' in a key, ']' in a section name).
    void setValue(const QString &section, const QString &key, const QString &value);

    // Replaces the file atomically, creating its folder when missing. The
    // permissions, when given, apply to the file written, new or not.
    // Throws AppError when the file cannot be written.
    void save(std::optional<QFileDevice::Permissions> permissions = std::nullopt) const;

private:
    // The byte-order mark, when the file has one, is kept whatever follows it.
    enum class Encoding { Utf8, Utf8WithBom, Windows1254, Windows1254WithBom };

    struct Line
    {
        QString text;
        QString end; // "\r\n", "\n", or empty for a last line without one
    };

    void load();
    qsizetype findSection(const QString &section) const;
    qsizetype findKey(const QString &section, const QString &key) const;
    void insertLine(qsizetype index, const QString &text);
    QByteArray encoded() const;

    QString m_path;
    bool m_exists = false;
    QString m_readError; // set when the file is there but could not be read
    Encoding m_encoding = Encoding::Utf8;
    QString m_lineEnd = QStringLiteral("\r\n");
    QList<Line> m_lines;
};
