#include "AmountLimit.h"

// Written out rather than formatted: the message is the same whatever separators the
// process has been given.
QString AmountLimit::refusal()
{
    return QStringLiteral("Tutar en fazla 999.999.999,99 olabilir.");
}
