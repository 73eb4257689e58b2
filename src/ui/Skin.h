#pragma once

class QApplication;

// The look every window shares: Qt's Fusion style (its group box frame drawn, not a
// picture) with a light silver palette and Tahoma 8 pt (or the closest sans-serif the machine has).
namespace Skin {

void apply(QApplication &app);

// Qt's own buttons and dialogs ("Evet", "Hayır", the file dialog) speak Turkish from here
// on. Loaded once, when the ledger module is created; later calls do nothing. Returns
// whether the Turkish texts are in use (the translation file may be missing).
bool activateTurkishTexts();

} // namespace Skin
