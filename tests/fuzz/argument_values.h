#pragma once

#include "command_plans.h"

#include <random>
#include <string>

// Ordinary and edge values for a parameter's domain. Edges come about one time in six:
// 0, negative, very large, NaN and infinities, empty and long strings, names in another
// letter case, files that are missing, empty or damaged.
Word integerValue(ValueDomain domain, std::mt19937& random);
Word floatValue(ValueDomain domain, std::mt19937& random); // a float's bits
// A file name is mostly one of the good files of the kind.
std::string textValue(ValueDomain domain, std::mt19937& random, FileKind files = FileKind::Any);
