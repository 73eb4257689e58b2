/*
 * Checks a company code against the login's rules and against the other companies' codes, and
 * reads those codes from the catalogue's own transaction. refusal runs its tests in a fixed order
 * (blank, control characters, length, then a clash in any letter case) and returns the first
 * sentence that applies. companies and codesOfOthers give it the codes to compare against.
 */
#include "CompanyCodes.h"

#include "Query.h"
#include "TFrm_DataModule_Firma.h"

#include <QLocale>

namespace CompanyCodes {
namespace {

bool hasControlCharacter(const QString &text)
{
    for (const QChar ch : text)
        if (ch.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

QString comparisonKey(const QString &code)
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toLower(code.trimmed());
}

QString refusal(const QString &code, const QStringList &otherCodes, int maxLength)
{
    if (code.trimmed().isEmpty())
        return QStringLiteral("Firma Kodu boş bırakılamaz");
    if (hasControlCharacter(code))
        return QStringLiteral("Firma Kodu satır sonu, sekme ya da başka bir denetim karakteri içeremez.");
    // Counts code points rather than UTF-16 units: a code of 29 letters and one character outside
    // the basic plane counts 30 here, though its QString size is 31.
    const qsizetype length = code.toUcs4().size();
    // A maxLength of zero or less turns the length test off.
    if (maxLength > 0 && length > maxLength)
        return QStringLiteral("Firma Kodu en çok %1 karakter olabilir; yazılan kod %2 karakter.").arg(maxLength).arg(length);
    const QString key = comparisonKey(code);
    for (const QString &other : otherCodes)
        if (comparisonKey(other) == key)
            return QStringLiteral("\"%1\" kodlu bir firma zaten var. Başka bir firma kodu yazınız.").arg(other.trimmed());
    return {};
}

QList<Company> companies(TFrm_DataModule_Firma &catalogue)
{
    Query query(QStringLiteral("FirmaKodlari"), catalogue.IBTransaction);
    query.setSql({QStringLiteral("select ID, FIRMA_KODU from FIRMA_TANIM")});
    query.execQuery();
    QList<Company> found;
    for (; !query.eof(); query.next())
        found.append({query.field(QStringLiteral("ID")).asInteger(), query.field(QStringLiteral("FIRMA_KODU")).asString()});
    query.close();
    return found;
}

QStringList codesOfOthers(TFrm_DataModule_Firma &catalogue, qint64 id)
{
    QStringList codes;
    // Companies with no code yet are left out, so an unnamed row never makes another code look
    // taken.
    for (const Company &company : companies(catalogue))
        if (company.id != id && !company.code.isEmpty())
            codes.append(company.code);
    return codes;
}

} // namespace CompanyCodes
