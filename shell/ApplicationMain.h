#pragma once

// What the process entry runs: builds the application object and its delegate, starts the application and runs
// it until it quits. Returns the process's exit code: 1 when the application could not start.
int iApplicationMain(int argc, char** argv);
