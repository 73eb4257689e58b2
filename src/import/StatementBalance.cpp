/*
 * Compares a statement's closing balance with its opening balance plus its movements, and writes
 * the figures in Turkish form for the problem text.
 */
#include "StatementBalance.h"

QString shownAmount(Money amount)
{
    const bool negative = amount.isNegative();
    // The most negative raw value has no positive twin; it is no real balance anyway.
    const quint64 raw = negative ? quint64(0) - quint64(amount.raw()) : quint64(amount.raw());
    QString whole = QString::number(raw / Money::Scale);
    // Dots go every three digits from the right, so "1234567" becomes "1.234.567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u'.');
    QString fraction = QStringLiteral("%1").arg(raw % Money::Scale, Money::Decimals, 10, QLatin1Char('0'));
    // Trailing zeros are cut down to at least two digits, so a fraction written 5000 shows as 50.
    while (fraction.size() > 2 && fraction.endsWith(u'0'))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + whole + u',' + fraction;
}

std::optional<StatementProblem> closingBalanceProblem(Money opening, Money closing, Money movements,
                                                      int row, const QString &column)
{
    // The sum can throw MoneyOverflow, which is reported as its own problem rather than as a
    // mismatch.
    try {
        const Money expected = opening + movements;
        // Agreement means exact equality, with no tolerance.
        if (expected == closing)
            return std::nullopt;
        return StatementProblem{
            row, column,
            QStringLiteral("%1. satır, %2: kapanış bakiyesi %3, ama açılış bakiyesi %4 ile hareketlerin "
                           "toplamı %5 ediyor: bir hareket eksik ya da yanlış okunmuş olabilir")
                .arg(QString::number(row), column, shownAmount(closing), shownAmount(opening),
                     shownAmount(expected))};
    } catch (const MoneyOverflow &) {
        return StatementProblem{row, column,
                                QStringLiteral("%1. satır, %2: bakiyeler hesaplanamayacak kadar büyük")
                                    .arg(QString::number(row), column)};
    }
}
