#include "IniFile.h"

#include "AppError.h"
#include "Utf8Text.h"
#include "Windows1254.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line; a '[' without ']' is no header.
std::optional<QString> sectionName(const QString &line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return text.mid(1, close - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString text = line.trimmed();
    return text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'));
}

// Where the '=' of a key line is; nothing for any other kind of line.
std::optional<qsizetype> equalsSign(const QString &line)
{
    if (isComment(line) || line.trimmed().startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0 || line.left(equals).trimmed().isEmpty())
        return std::nullopt;
    return equals;
}

bool isQuote(QChar ch)
{
    return ch == QLatin1Char('"') || ch == QLatin1Char('\'');
}

bool isQuoted(const QString &value)
{
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QString readValue(const QString &raw)
{
    const QString value = raw.trimmed();
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

// Blanks at the ends or a pair of quotes would be lost on reading; a pair of
// quotes around the value keeps them, and Windows reads it the same way.
QString storedValue(const QString &value)
{
    if (value != value.trimmed() || isQuoted(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

bool isValidSection(const QString &section)
{
    return !section.isEmpty() && section == section.trimmed() && !hasLineBreak(section)
        && !section.contains(QLatin1Char(']'));
}

bool isValidKey(const QString &key)
{
    return !key.isEmpty() && key == key.trimmed() && !hasLineBreak(key) && !key.contains(QLatin1Char('='))
        && !isComment(key) && !key.startsWith(QLatin1Char('['));
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path)
{
    load();
}

void IniFile::load()
{
    QFile file(m_path);
    m_exists = file.exists();
    if (!m_exists)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = file.errorString();
        return;
    }
    QByteArray bytes = file.readAll();
    const bool bom = bytes.startsWith(kUtf8Bom);
    if (bom)
        bytes.remove(0, kUtf8Bom.size());
    // Bytes UTF-8 forbids are the code page's, even after a byte-order mark (a file saved
    // as UTF-8 by an editor, then written to by the Windows program): read as UTF-8 they
    // would become replacement characters and be lost on the next save.
    QString text;
    if (isValidUtf8(bytes)) {
        m_encoding = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
        text = fromUtf8Exactly(bytes);
    } else {
        m_encoding = bom ? Encoding::Windows1254WithBom : Encoding::Windows1254;
        text = decodeWindows1254(bytes);
    }

    const QStringList parts = text.split(QLatin1Char('\n'));
    bool lineEndSeen = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString line = parts[i];
        if (i == parts.size() - 1) {
            if (!line.isEmpty())
                m_lines.append({line, {}});
            break;
        }
        QString end = QStringLiteral("\n");
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
            end = QStringLiteral("\r\n");
        }
        if (!lineEndSeen) {
            m_lineEnd = end;
            lineEndSeen = true;
        }
        m_lines.append({line, end});
    }
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = sectionName(m_lines[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &text = m_lines[i].text;
        if (const std::optional<QString> name = sectionName(text)) {
            inSection = sameName(*name, section);
            continue;
        }
        if (!inSection)
            continue;
        const std::optional<qsizetype> equals = equalsSign(text);
        if (equals && sameName(text.left(*equals).trimmed(), key))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype index = findKey(section, key);
    if (index < 0)
        return defaultValue;
    const QString &text = m_lines[index].text;
    return readValue(text.mid(*equalsSign(text) + 1));
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    if (!isValidSection(section) || !isValidKey(key) || hasLineBreak(value)) {
        throw AppError(QStringLiteral("Ayar dosyasına geçersiz bir ad ya da değer yazılmak istendi: %1")
                           .arg(QDir::toNativeSeparators(m_path)),
                       QStringLiteral("[%1] %2").arg(section, key));
    }
    const QString stored = storedValue(value);

    if (const qsizetype index = findKey(section, key); index >= 0) {
        // Keep the key as it was spelt and the blanks after '='.
        QString &text = m_lines[index].text;
        qsizetype valueStart = *equalsSign(text) + 1;
        if (!stored.isEmpty()) {
            while (valueStart < text.size() && text[valueStart].isSpace())
                ++valueStart;
        }
        text = text.left(valueStart) + stored;
        return;
    }

    const QString line = key + QLatin1Char('=') + stored;
    if (const qsizetype header = findSection(section); header >= 0) {
        qsizetype end = header + 1;
        while (end < m_lines.size() && !sectionName(m_lines[end].text))
            ++end;
        while (end > header + 1 && m_lines[end - 1].text.trimmed().isEmpty())
            --end;
        insertLine(end, line);
        return;
    }

    if (!m_lines.isEmpty() && !m_lines.back().text.trimmed().isEmpty())
        insertLine(m_lines.size(), QString());
    insertLine(m_lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
    insertLine(m_lines.size(), line);
}

void IniFile::insertLine(qsizetype index, const QString &text)
{
    // A last line without a line end gets one before anything follows it.
    if (index > 0 && m_lines[index - 1].end.isEmpty())
        m_lines[index - 1].end = m_lineEnd;
    m_lines.insert(index, {text, m_lineEnd});
}

QByteArray IniFile::encoded() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + line.end;

    const bool bom = m_encoding == Encoding::Utf8WithBom || m_encoding == Encoding::Windows1254WithBom;
    const QByteArray start = bom ? kUtf8Bom : QByteArray();
    if (m_encoding == Encoding::Windows1254 || m_encoding == Encoding::Windows1254WithBom) {
        if (const std::optional<QByteArray> bytes = encodeWindows1254(text))
            return start + *bytes;
    }
    // A character the code page lacks makes the whole file UTF-8 rather than lose it.
    return start + text.toUtf8();
}

void IniFile::save(std::optional<QFileDevice::Permissions> permissions) const
{
    const QString failure = QStringLiteral("Ayar dosyası yazılamadı: %1").arg(QDir::toNativeSeparators(m_path));
    // Writing what we failed to read would wipe the file's other settings.
    if (!m_readError.isEmpty())
        throw AppError(failure, QStringLiteral("Dosya okunamadı: %1").arg(m_readError));

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(failure, QStringLiteral("Klasör oluşturulamadı: %1").arg(QDir::toNativeSeparators(folder)));

    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(failure, file.errorString());
    // Set before any byte is written, so the content is never readable by others.
    if (permissions && !file.setPermissions(*permissions))
        throw AppError(failure, file.errorString());
    const QByteArray bytes = encoded();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(failure, file.errorString());
}
