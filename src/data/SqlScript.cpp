/*
 * Splits isql-style scripts into statements, runs them one at a time, and loads script text from
 * the schema resource. splitSqlScript scans character by character. It keeps quoted text whole,
 * drops comments entirely, and ends a statement wherever the current terminator appears outside
 * quotes and comments.
 */
#include "SqlScript.h"

#include "Connection.h"
#include "DataError.h"
#include "Transaction.h"

#include <QFile>
#include <QRegularExpression>

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A finished piece that is a SET TERM command changes the terminator and is not kept as a
    // statement. With ";" in force, "SET TERM ^ ;" leaves "SET TERM ^", which sets "^". Later,
    // "SET TERM ; ^" leaves "SET TERM ;", which restores ";".
    auto finish = [&] {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        if (const auto m = setTerm.match(text); m.hasMatch())
            terminator = m.captured(1);
        else
            statements.append(text);
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            // A doubled quote inside is stepped over as two characters; an unterminated quote
            // takes the rest of the script.
            while (j < n && !(script.at(j) == c && !(j + 1 < n && script.at(j + 1) == c)))
                j += (script.at(j) == c) ? 2 : 1;
            j = std::min(j + 1, n);
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            i = (j < 0) ? n : j;
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            i = (j < 0) ? n : j + 2;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            i += terminator.size();
            finish();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still counts as a statement.
    finish();
    return statements;
}

void runSqlScript(Connection &connection, Transaction &transaction, const QString &script)
{
    for (const QString &statement : splitSqlScript(script)) {
        connection.executeImmediate(transaction, statement);
        transaction.commitRetaining();
    }
    transaction.commit();
}

// The schema resource lives in a static library: nothing references it, so the linker
// would drop it unless it is registered by hand.
static void registerSchemaResource()
{
    Q_INIT_RESOURCE(schema);
}

QString readSqlResource(const QString &resource)
{
    // The static initializer registers the resource once, on the first call, before any file is
    // opened from it.
    static const bool registered = (registerSchemaResource(), true);
    Q_UNUSED(registered);
    QFile file(resource);
    // Throws DataError when the resource cannot be opened; the content is read as UTF-8.
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(QStringLiteral("Veri tabanı şeması okunamadı."), QStringLiteral("%1 okunamadı.").arg(resource));
    return QString::fromUtf8(file.readAll());
}
