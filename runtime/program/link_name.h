#pragma once

#include <string>

// The name under which compiled code refers to a registration: internal symbols get
// one more leading underscore ("_ebStrLoad" -> "__ebStrLoad"); commands lose their
// result type character and parameter list, are lower-cased and get "_f" in front
// ("%CreateCamera%parent=0" -> "_fcreatecamera").
std::string linkName(const char* signature);
