#pragma once

#include <QList>
#include <QStringList>

// A key store's tree kept as the text of a small INI-like file: one section per key,
// headed by its path with '\' between the names as the registry prints it
// ("[Software\FIBC_Software\Aliases]"), its values as "name=value" lines. A key is there
// when its own section or the section of a key below it is. Lines no change touches keep
// their text (with LF line ends), so deleting one key leaves the rest of the file as it was.
class KeyTree
{
public:
    using Path = QStringList;

    explicit KeyTree(const QString &text = {});

    QString text() const;

    bool hasKey(const Path &path) const;
    QStringList valueNames(const Path &path) const;

    // Each returns whether the text changed.
    // Adds, at the end, a section for each key along the path that has none of its own.
    bool createKey(const Path &path);
    bool deleteValue(const Path &path, const QString &name);
    // Removes the key's section, its values and the sections of every key below it.
    bool deleteKey(const Path &path);

private:
    enum class Kind { Other, Header, Value };

    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString section; // the key the line belongs to; a header's own key
        QString valueName;
    };

    static bool isKeyOrBelow(const QString &section, const QString &key);

    QList<Line> m_lines;
};
