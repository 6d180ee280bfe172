#pragma once

#include "config/program_version.h"

#include <string>

// The maker's pages and mail address that the dialog opens. They are fixed in the program.
namespace links {

inline constexpr const char* kWebSite = "http://www.kaleidon.example";
inline constexpr const char* kForums = "http://www.kaleidon.example/forums";
inline constexpr const char* kThemes = "http://www.kaleidon.example/Kaleidon/themes/index.php";
inline constexpr const char* kNews = "http://www.kaleidon.example/kaleidon/news.htm";
inline constexpr const char* kMailAddress = "kaleidon@kaleidon.example";

// "mailto:", the address and a subject naming the program and its whole version
// ("Kaleidon v1.2.5"), the blank left as it is.
std::string mailLink(const ProgramVersion& version);

} // namespace links
