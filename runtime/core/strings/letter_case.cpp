/*
 * Folds A to Z to lower case by offset, leaving every other byte unchanged.
 */
#include "core/strings/letter_case.h"

std::string lowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}
