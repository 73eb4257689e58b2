#pragma once

#include <QString>

class Connection;

// The version of the catalogue's schema, and bringing an older catalogue up to date. The
// catalogue keeps its version in the one row of KATALOG_SURUMU; catalogues made before the
// version was kept (an older installation's among them) have neither and are version 1.
// Each later version has an upgrade script (":/schema/catalogue_upgrade_<version>.sql").
namespace CatalogueSchema {

// The version catalogue.sql makes and this program reads and writes.
inline constexpr int CurrentVersion = 2;
inline constexpr int FirstVersion = 1;

// The version of the catalogue the connection is attached to.
int version(Connection &connection);

// Brings the catalogue the connection is attached to up to the current version before
// anything reads its users. Firebird uses a changed column only once the change is
// committed, so the schema's changes come first, each committed on its own and each
// doing nothing where the catalogue already has what it makes (an upgrade cut off
// half-way is finished by the next one); then one transaction hashes every password
// still kept in the clear and records the new version, so that a catalogue either is at
// the new version with no clear password left, or is still at its old one. A catalogue at
// the current version is only read. Throws DataError naming the file and both versions
// when the catalogue is newer than the program, and when the upgrade failed.
void bringUpToDate(Connection &connection);

} // namespace CatalogueSchema
