#pragma once

#include "common/host_texts.h"

#include <string>

class QWidget;

// Lets the user pick a folder; its full path, or an empty text when the user cancels.
std::string browseForFolder(QWidget* owner, const std::string& prompt = texts::kFolderPrompt);
