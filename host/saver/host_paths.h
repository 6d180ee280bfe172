#pragma once

#include <string>
#include <string_view>

// The folder of the running host program; the settings file and the renderer live beside it.
std::string hostFolder();

// A file in the host's folder, joined the way every caller builds it: folder, "/", name.
std::string hostFile(std::string_view name);
