#pragma once

#include "core/values/value_layouts.h"

class RuntimeString;

// Reading the program's Data values. The cursor survives from run to run: every
// program restores it to its own Data block before it reads.

void ebRestore(DataEntry* entry);
int ebReadInt();
float ebReadFloat();
RuntimeString* ebReadStr();

// Truncates toward zero; NaN and values outside the int range give the most negative
// int, as the processor's own conversion does.
int truncateToInt(double value);
