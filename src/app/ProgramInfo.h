#pragma once

#include <QString>

// The product and its maker, as the login and about windows show them. The maker's
// addresses are reserved example addresses and the numbers are not in service.
namespace ProgramInfo {

inline const QString Title = QStringLiteral("Nurv Harcama 1.0.1");
inline const QString Version = QStringLiteral("1.0.1");
inline const QString MakerName = QStringLiteral("Nurv Yazılım");
inline const QString MakerWeb = QStringLiteral("www.example.com");
inline const QString MakerWebUrl = QStringLiteral("https://www.example.com");
inline const QString MakerEmail = QStringLiteral("destek@example.com");
inline const QString MakerPhone = QStringLiteral("0 (212) 000 00 00");
inline const QString MakerGsm = QStringLiteral("0 (500) 000 00 00");
inline const QString MailSubject = QStringLiteral("Nurv Harcma Programı");

} // namespace ProgramInfo
