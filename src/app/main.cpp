// Nurv Harcama: start-up. No command line is read.

#include "Startup.h"

int main(int argc, char *argv[])
{
    return Startup::run(argc, argv);
}
