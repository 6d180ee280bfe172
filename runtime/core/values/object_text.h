#pragma once

#include "core/values/value_layouts.h"

class RuntimeString;

// The text form of an object: "[" its fields separated by "," "]", nested objects in
// brackets of their own; "[NULL]" for none, "[ROOT]" where the object being converted
// appears inside itself, "...." beyond eight levels.
RuntimeString* ebObjToStr(ObjectCell* object);
