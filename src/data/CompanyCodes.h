#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TFrm_DataModule_Firma;

// Company codes: typed at login and compared there whole, so each must be one a user can
// type back and tell from every other. The rule is kept here, apart from any window, for
// every place that names a new company or renames one.
namespace CompanyCodes {

// FIRMA_TANIM.FIRMA_KODU in the catalogues this program makes (characters).
inline constexpr int ColumnLength = 30;

// The form two codes are compared in: blanks at either end dropped, lower case by the
// Turkish rules ("I" is the capital of "ı", "İ" that of "i"), as user names are compared.
// "DEMO", "demo" and "DEMO " are one code; "DEMO" and "DEMÖ" are two.
QString comparisonKey(const QString &code);

// Why the code (already trimmed) cannot stand beside the other companies' codes, as a
// Turkish sentence; empty when it can. Blank codes, codes with a line break, tab or other
// control character, codes longer than maxLength characters (the catalogue counts
// characters, not UTF-16 units) and codes another company has in any letter case are
// refused. The blank code's sentence is the one the company window has always shown.
QString refusal(const QString &code, const QStringList &otherCodes, int maxLength = ColumnLength);

struct Company
{
    qint64 id = 0;
    QString code;   // empty for a row not named yet
};

// The companies as the catalogue's transaction sees them: rows posted there and not yet
// committed count, and so do companies other programs have committed meanwhile.
QList<Company> companies(TFrm_DataModule_Firma &catalogue);

// The codes of every company but the one with this key.
QStringList codesOfOthers(TFrm_DataModule_Firma &catalogue, qint64 id);

} // namespace CompanyCodes
