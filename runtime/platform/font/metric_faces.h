#pragma once

#include <string>

// The family of the face that the install brings (fonts-liberation) in place of a Windows
// face, with the same widths so that text keeps its layout; null for a name it does not
// replace. Names match without regard to case, as Windows matches them.
const char* metricCompatibleFamily(const std::string& windowsName);
