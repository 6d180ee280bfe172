#pragma once

#include <optional>
#include <string>
#include <string_view>

// The folder of the running host program; the settings file and the renderer live beside it.
std::string hostFolder();

// A file in the host's folder, joined the way every caller builds it: folder, "/", name.
std::string hostFile(std::string_view name);

// The folder that a folder setting names, with "\" read as "/". None for a text that is empty
// or not absolute: such a folder would be wherever the host happened to be started.
std::optional<std::string> settingFolder(std::string_view text);
