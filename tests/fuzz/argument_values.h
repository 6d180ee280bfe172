#pragma once

#include "command_plans.h"

#include <random>
#include <string>
#include <utility>

// Ordinary and edge values for a parameter's domain. Edges come about one time in six:
// 0, negative, very large, NaN and infinities, empty and long strings, names in another
// letter case, files that are missing, empty or damaged.
Word integerValue(ValueDomain domain, std::mt19937& random);
// A width or height from 1 to 130 that is not a multiple of 8: the last pixels of a row
// are where code that works in strokes of several pixels goes wrong.
int oddSize(std::mt19937& random);
// A picture's width and height (PictureSize), drawn together: mostly two sizes; now and
// then one side from 1,025 up to the 65,535 that a surface may have, or past it, the
// other a few pixels; or both so long that the bytes of their pixels pass 2^31 or wrap
// past 2^32. An engine refuses the ones past its limits before it allocates, and no
// other comes to more than a few megabytes, however many bytes a pixel takes.
std::pair<int, int> pictureSize(std::mt19937& random);
Word floatValue(ValueDomain domain, std::mt19937& random); // a float's bits
// A file name is mostly one of the good files of the kind.
std::string textValue(ValueDomain domain, std::mt19937& random, FileKind files = FileKind::Any);
