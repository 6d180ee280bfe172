#pragma once

class RuntimeString;

// The string routines of compiled code. Every string argument is consumed: released,
// or returned as the result. Arguments other than the variables' contents are never
// null.

RuntimeString* ebStrLoad(RuntimeString** variable);
void ebStrRelease(RuntimeString* s);
void ebStrStore(RuntimeString** variable, RuntimeString* s);
int ebStrCompare(RuntimeString* a, RuntimeString* b);
RuntimeString* ebStrConcat(RuntimeString* a, RuntimeString* b);
int ebStrToInt(RuntimeString* s);
RuntimeString* ebStrFromInt(int value);
float ebStrToFloat(RuntimeString* s);
RuntimeString* ebStrFromFloat(float value);
RuntimeString* ebStrConst(const char* text);
