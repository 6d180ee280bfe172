#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the host is asked to do, from its command line.
enum class HostRequest { DeleteThemes, Run, Preview, Configure, Nothing };

// The arguments after the program's own path, joined by blanks as one command line.
std::string joinArguments(int argc, const char* const* argv);

// The command line without blanks at its ends, in capitals.
std::string commandText(std::string_view commandLine);

// Only the first characters count: "/S…" runs, "/P…" previews, "/C…" or nothing configures.
HostRequest requestFor(std::string_view commandLine);

// The window id at the end of a preview command line ("/p 1234", "/P:1234"), or 0.
std::int32_t parsePreviewHandle(std::string_view commandLine);
