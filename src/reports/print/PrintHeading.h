#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A pie chart printed after a table (the period report's), drawn as lines and fills.
struct PrintChart
{
    struct Slice
    {
        QString label;      // the legend's line ("Kira: 2.600,00 (%95,0)")
        double value = 0;
        QColor colour;
    };
    QString title;
    QList<Slice> slices;    // none: no chart
};

// The texts every printed page carries besides the table: at the top the company, the
// window's title and its filter in words ("01.12.2026 – 31.12.2026, TL, İşlem Tarihi,
// Tümü"); at the foot the moment of printing and the user who printed. A window with a
// chart adds it, on a page of its own after the table.
struct PrintHeading
{
    QString company;
    QString title;
    QString filter;
    QString user;
    QDateTime printed;
    PrintChart chart{};

    // The heading for a window's table: the company and user signed in, now.
    static PrintHeading of(const QString &title, const QString &filter);

    // The company (its name, or its code when it has none) and the user of the login, for
    // every heading made after it.
    static void setSignedIn(const QString &company, const QString &user);
    static QString signedInCompany();
    static QString signedInUser();
};

// Pieces of the filter texts the windows build.
namespace FilterWords {

// "01.12.2026 – 31.12.2026"; a side left empty reads "…" ("01.12.2026 – …"); both empty
// give "Tüm tarihler".
QString period(const QDate &first, const QDate &last);
// The pieces that are not empty, joined by ", ".
QString join(const QStringList &pieces);
// A choice as a sentence would name it: "İŞLEM TARİHİ" gives "İşlem Tarihi", "TÜMÜ" "Tümü";
// short codes ("TL", "USD") stay.
QString choice(const QString &shown);

} // namespace FilterWords
