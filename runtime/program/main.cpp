/*
 * Process entry: forwards the arguments to ebWinMain and returns its exit code.
 */
#include "program/entry.h"

int main(int argc, char** argv) { return ebWinMain(argc, argv); }
