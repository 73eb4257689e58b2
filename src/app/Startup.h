#pragma once

// The program's start: the application object, the login window shown modally, then the
// message loop for as long as the main window lives.
namespace Startup {

int run(int argc, char *argv[]);

// Removes what a backup or a restore cut off left in the database folder that Db_Ayar.ini
// names (LeftoverFiles), before this run writes anything there. Says nothing and stops
// nothing: a folder that cannot be read is the login's to tell.
void removeLeftovers();

} // namespace Startup
