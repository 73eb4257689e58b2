/*
 * Parses the settings text into lines tagged as headers, values or other, each carrying the key it
 * falls under. Lookups scan those tags, and changes add or drop whole lines, so the remaining
 * lines print back unchanged. Names match without regard to case throughout, and a key path is its
 * names joined with backslashes.
 */
#include "KeyTree.h"

#include <algorithm>

namespace {

QString joined(const KeyTree::Path &path)
{
    return path.join(QLatin1Char('\\'));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

KeyTree::KeyTree(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Empty text, or text ending in a newline, splits to a last empty piece, and that piece is no
    // line: "a\nb\n" gives "a" and "b".
    if (lines.constLast().isEmpty())
        lines.removeLast();
    QString section;
    for (QString lineText : std::as_const(lines)) {
        if (lineText.endsWith(QLatin1Char('\r')))
            lineText.chop(1);
        // Each line first takes the section in force; lines before any header take an empty one.
        Line line{lineText, Kind::Other, section, {}};
        const QString trimmed = lineText.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // "[ Aliases ]" names the key "Aliases", and that section holds the lines after it.
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            line.kind = Kind::Header;
            line.section = section;
        } else if (!section.isEmpty() && !trimmed.startsWith(QLatin1Char(';')) && !trimmed.startsWith(QLatin1Char('#'))
                   && trimmed.contains(QLatin1Char('='))) {
            // A value line needs a section above it, is no ';' or '#' comment and holds '='. Its
            // name is what stands before the first '=', trimmed.
            line.kind = Kind::Value;
            line.valueName = trimmed.left(trimmed.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.append(line);
    }
}

QString KeyTree::text() const
{
    QString text;
    for (const Line &line : m_lines)
        text += line.text + QLatin1Char('\n');
    return text;
}

bool KeyTree::isKeyOrBelow(const QString &section, const QString &key)
{
    // The match is by whole names: "A" covers "a" and "A\B" but not "AB".
    return sameName(section, key) || section.startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive);
}

bool KeyTree::hasKey(const Path &path) const
{
    const QString key = joined(path);
    return std::any_of(m_lines.cbegin(), m_lines.cend(), [&key](const Line &line) {
        return line.kind == Kind::Header && isKeyOrBelow(line.section, key);
    });
}

QStringList KeyTree::valueNames(const Path &path) const
{
    const QString key = joined(path);
    QStringList names;
    for (const Line &line : m_lines) {
        // Only values directly in the key count, not those in keys below it; a name written twice
        // appears twice.
        if (line.kind == Kind::Value && sameName(line.section, key))
            names.append(line.valueName);
    }
    return names;
}

bool KeyTree::createKey(const Path &path)
{
    bool changed = false;
    // On empty text, the path Software, FIBC_Software, Aliases adds "[Software]", a blank line,
    // "[Software\FIBC_Software]", a blank line and the full header, and returns true. A second
    // call adds nothing and returns false.
    for (qsizetype depth = 1; depth <= path.size(); ++depth) {
        const QString key = joined(path.first(depth));
        // A key there only through the keys below it gets its own section, so that it
        // stays when they are deleted, as a created registry key does.
        const bool ownSection = std::any_of(m_lines.cbegin(), m_lines.cend(), [&key](const Line &line) {
            return line.kind == Kind::Header && sameName(line.section, key);
        });
        if (ownSection)
            continue;
        // A blank line between sections, as the registry's own exports have them.
        if (!m_lines.isEmpty() && !m_lines.constLast().text.trimmed().isEmpty())
            m_lines.append(Line{{}, Kind::Other, m_lines.constLast().section, {}});
        m_lines.append(Line{QLatin1Char('[') + key + QLatin1Char(']'), Kind::Header, key, {}});
        changed = true;
    }
    return changed;
}

bool KeyTree::deleteValue(const Path &path, const QString &name)
{
    const QString key = joined(path);
    // Every value of that name in the key goes, repeated names included.
    return m_lines.removeIf([&](const Line &line) {
        return line.kind == Kind::Value && sameName(line.section, key) && sameName(line.valueName, name);
    }) > 0;
}

bool KeyTree::deleteKey(const Path &path)
{
    // The root is no key of its own: deleting it would take the whole file.
    if (path.isEmpty())
        return false;
    const QString key = joined(path);
    // Comments and blank lines inside the removed sections go with them.
    if (m_lines.removeIf([&key](const Line &line) { return isKeyOrBelow(line.section, key); }) == 0)
        return false;
    // The blank line that stood before the last section would end the file.
    while (!m_lines.isEmpty() && m_lines.constLast().text.trimmed().isEmpty())
        m_lines.removeLast();
    return true;
}
