/*
 * Implements the string routines that compiled code calls to load, store, compare, concatenate and
 * convert string values. Each routine owns its string arguments and either deletes them or hands
 * them back as its result. Variables hold strings of their own, so a load makes a copy and a store
 * replaces the old string.
 */
#include "core/strings/string_routines.h"

#include "core/strings/number_text.h"
#include "core/strings/runtime_string.h"

#include <algorithm>
#include <cstring>

RuntimeString* ebStrLoad(RuntimeString** variable) {
    // A variable that was never assigned holds null and loads as an empty string.
    return *variable ? new RuntimeString(**variable) : new RuntimeString();
}

void ebStrRelease(RuntimeString* s) { delete s; }

void ebStrStore(RuntimeString** variable, RuntimeString* s) {
    // The variable's old string is released before the new one takes its place.
    delete *variable;
    *variable = s;
}

int ebStrCompare(RuntimeString* a, RuntimeString* b) {
    // memcmp compares bytes as unsigned; NUL bytes take part like any other.
    const int bytes = std::memcmp(a->data(), b->data(), std::min(a->size(), b->size()));
    // When the shorter string is a prefix of the other, the longer one is greater: "ab" orders
    // before "abc".
    const int order = bytes != 0 ? bytes : (a->size() > b->size()) - (a->size() < b->size());
    delete a;
    delete b;
    // The result is brought to -1, 0 or 1, since memcmp's sign can come with any magnitude.
    return (order > 0) - (order < 0);
}

RuntimeString* ebStrConcat(RuntimeString* a, RuntimeString* b) {
    a->append(*b);
    delete b;
    return a;
}

int ebStrToInt(RuntimeString* s) {
    const int value = stringToInt(s->c_str());
    delete s;
    return value;
}

RuntimeString* ebStrFromInt(int value) { return new RuntimeString(intToString(value)); }

float ebStrToFloat(RuntimeString* s) {
    const float value = static_cast<float>(stringToFloat(s->c_str()));
    delete s;
    return value;
}

RuntimeString* ebStrFromFloat(float value) { return new RuntimeString(floatToString(value)); }

RuntimeString* ebStrConst(const char* text) { return new RuntimeString(text); }
