/*
 * Passes the command line to morvane_main and exits with its result.
 */
#include "core/startup.h"

int main(int argc, char **argv)
{
    return morvane_main(argc, argv);
}
