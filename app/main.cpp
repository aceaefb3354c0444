/*
 * Passes the command line to iApplicationMain and returns its exit code.
 */
#include "shell/ApplicationMain.h"

int main(int argc, char* argv[])
{
    return iApplicationMain(argc, argv);
}
