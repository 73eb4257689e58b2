#pragma once

#include <QString>

class QWidget;

// The check that opens every add, change and delete: the current user's flag must grant
// the right (UserRights::isGranted); otherwise the user is told and the operation does
// nothing.
namespace RightsCheck {

inline const QString Add = QStringLiteral("Ekle");
inline const QString Change = QStringLiteral("Degistir");
inline const QString Delete = QStringLiteral("Sil");

// True when the current user holds the right; otherwise shows "Yetkiniz Yok !".
bool allowed(QWidget *window, const QString &flag);

// True when the current user may do an administrator's business (UserAccounts::
// mayAdminister: they are one, or the catalogue names none); otherwise shows
// "Yetkiniz Yok !".
bool administers(QWidget *window);

// Tells the user that what they asked for is not theirs to do.
void refuse(QWidget *window);

} // namespace RightsCheck
