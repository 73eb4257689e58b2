#pragma once

#include "Money.h"
#include "RecurrenceRule.h"

#include <QString>
#include <QVariant>

// One row of DUZENLI_ISLEM: the fields its records copy and the rule of their due days.
struct RecurringEntry
{
    enum class Kind { Expense, Collection };

    qint64 id = 0;
    Kind kind = Kind::Expense;
    QString description;
    QVariant unit;          // the lookup keys, null when not chosen
    QVariant type;
    QVariant subtype;       // expenses only
    QVariant instrument;
    QString fromWhom;       // collections only
    QString currency;
    Money amount;
    RecurrenceRule::Rule rule;
    bool active = true;

    // "H" or "T", as KAYIT_TURU holds it.
    QString kindCode() const { return kind == Kind::Expense ? QStringLiteral("H") : QStringLiteral("T"); }
};
