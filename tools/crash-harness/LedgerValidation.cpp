/*
 * Runs the engine's full validation on a ledger and sorts each line of its merged output into
 * errors or warnings. A gfix run that fails or does not finish becomes an error.
 */
#include "LedgerValidation.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

Validation classifyValidation(const QString &gfixOutput)
{
    // Matches summary lines such as "Number of X errors: N" and "Number of X warnings: N", with or
    // without spaces around the colon.
    static const QRegularExpression count(QStringLiteral("^Number of (.+) (errors|warnings) ?: ?(\\d+)$"));
    Validation found;
    for (const QString &raw : gfixOutput.split(u'\n', Qt::SkipEmptyParts)) {
        const QString line = raw.simplified();
        if (line.isEmpty() || line == QLatin1String("Summary of validation errors"))
            continue;
        const QRegularExpressionMatch m = count.match(line);
        // A count line reporting zero says nothing and is dropped.
        if (m.hasMatch() && m.captured(3).toLongLong() == 0)
            continue;
        // Only a nonzero count line naming warnings goes to warnings. Every other line, known or
        // not, is joined into errors with "; ".
        QString &into = m.hasMatch() && m.captured(2) == QLatin1String("warnings") ? found.warnings : found.errors;
        into += (into.isEmpty() ? QString() : QStringLiteral("; ")) + line;
    }
    return found;
}

Validation validateLedger(const QString &ledgerFile)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), ledgerFile});
    // Waits at most 300000 ms, five minutes, before calling the run unfinished.
    if (!gfix.waitForFinished(300'000))
        return {QStringLiteral("gfix did not finish: %1").arg(gfix.errorString()), {}};
    const QString output = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitStatus() != QProcess::NormalExit || gfix.exitCode() != 0)
        return {QStringLiteral("gfix exit %1: %2").arg(gfix.exitCode()).arg(output), {}};
    return classifyValidation(output);
}
