// Program entry. The start-up itself lives in the shell.
#include "shell/ProgramEntry.h"

int main(int argc, char** argv) { return RunZonewright(argc, argv); }
