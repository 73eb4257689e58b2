#pragma once

// The password box that asks for a Firebird server's administrator when the program's own
// server user may not do a piece of work (ServerAdministrator), shown through the Dialogs
// seam so that tests answer it. The program installs it at start; window tests that reach a
// server install it too.
void installAdministratorPasswordBox();
