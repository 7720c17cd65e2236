#pragma once

// The program's entry: sets up the application object and runs its event loop.
int kalventoMain(int argc, char *argv[]);
