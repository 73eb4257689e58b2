#include "UserAccounts.h"

#include "Query.h"
#include "TFrm_DataModule_Firma.h"

#include <algorithm>

namespace UserAccounts {

QList<Account> accounts(TFrm_DataModule_Firma &catalogue)
{
    Query query(QStringLiteral("Kullanicilar"), catalogue.IBTransaction);
    query.setSql({QStringLiteral("select ID, KULLANICI_ADI, YONETICI from KULLANICI")});
    query.execQuery();
    QList<Account> found;
    for (; !query.eof(); query.next())
        found.append({query.field(QStringLiteral("ID")).asInteger(), query.field(QStringLiteral("KULLANICI_ADI")).asString(),
                      query.field(QStringLiteral("YONETICI")).asString() == QLatin1String("True")});
    query.close();
    return found;
}

bool administered(TFrm_DataModule_Firma &catalogue)
{
    const QList<Account> all = accounts(catalogue);
    return std::any_of(all.cbegin(), all.cend(), [](const Account &a) { return a.administrator; });
}

bool mayAdminister(TFrm_DataModule_Firma &catalogue)
{
    return catalogue.hasRight(QStringLiteral("Yonetici")) || !administered(catalogue);
}

} // namespace UserAccounts
