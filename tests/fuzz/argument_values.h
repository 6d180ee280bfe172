#pragma once

#include "command_plans.h"

#include <random>
#include <string>

// Ordinary and edge values for a parameter's domain. Edges come about one time in six:
// 0, negative, very large, NaN and infinities, empty and long strings, names in another
// letter case, files that are missing, empty or damaged.
Word integerValue(ValueDomain domain, std::mt19937& random);
// A width or height from 1 to 130 that is not a multiple of 8: the last pixels of a row
// are where code that works in strokes of several pixels goes wrong.
int oddSize(std::mt19937& random);
Word floatValue(ValueDomain domain, std::mt19937& random); // a float's bits
// A file name is mostly one of the good files of the kind.
std::string textValue(ValueDomain domain, std::mt19937& random, FileKind files = FileKind::Any);
