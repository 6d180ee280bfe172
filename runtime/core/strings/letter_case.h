#pragma once

#include <string>

// Letter case as the engine compares names (commands, system property keys, addresses):
// only A to Z change, whatever the locale, so the same bytes always fold the same way.
std::string lowerCase(const std::string& text);
