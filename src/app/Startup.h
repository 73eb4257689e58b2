#pragma once

// The program's start: the application object, the login window shown modally, then the
// message loop for as long as the main window lives.
namespace Startup {

int run(int argc, char *argv[]);

} // namespace Startup
