/*
 * Each check passes only when the company data module exists and grants the right. Otherwise,
 * including when there is no module, it shows the refusal and returns false.
 */
#include "RightsCheck.h"

#include "Dialogs.h"
#include "TFrm_DataModule_Firma.h"
#include "UserAccounts.h"

bool RightsCheck::allowed(QWidget *window, const QString &flag)
{
    if (Frm_DataModule_Firma && Frm_DataModule_Firma->hasRight(flag))
        return true;
    refuse(window);
    return false;
}

bool RightsCheck::administers(QWidget *window)
{
    if (Frm_DataModule_Firma && UserAccounts::mayAdminister(*Frm_DataModule_Firma))
        return true;
    refuse(window);
    return false;
}

void RightsCheck::refuse(QWidget *window)
{
    Dialogs::inform(window, QStringLiteral("Yetkiniz Yok !"), QStringLiteral("Uyarı"), Dialogs::Icon::Warning);
}
