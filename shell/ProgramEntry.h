#pragma once

// Runs the program with its command line; returns the exit code.
int RunZonewright(int argc, char** argv);
