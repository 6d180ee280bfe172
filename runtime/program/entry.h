#pragma once

// The engine program's start: links the program module that the executable carries,
// runs it with the command line's arguments and returns the process exit code.
int ebWinMain(int argc, char** argv);
