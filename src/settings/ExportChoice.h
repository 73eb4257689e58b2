#pragma once

#include <QString>

// The file type each user of the program chose last in the export's save dialog, so that
// the dialog offers it first next time: Ayarlar/Disa_Aktar.ini, section SON_BICIM, a key
// for each user name (percent-encoded, since a name may hold what an INI key cannot) whose
// value is the type's extension ("xlsx").
namespace ExportChoice {

// The user whose choices are read and kept: the one logged in. While there is none (before
// a login, and in tests that name none) nothing is read or kept.
void setUser(const QString &user);
QString user();

// The extension the user chose last; empty when none is kept.
QString lastFormat();
// Keeps the extension for the user. Never throws: a choice that could not be kept costs
// the user one click next time, and must not spoil the export that was written.
void rememberFormat(const QString &extension);

} // namespace ExportChoice
