#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class SettingsValues;

// What the user chose to restore; the numbers are those the choice has always been known by.
enum class RestoreDefaultsChoice { Nothing = 0, CurrentPage = 1, AllPages = 2 };

// Pages without settings (Help, About) offer only the restoring of every page.
bool canRestorePage(std::size_t pageIndex);

// The caption of the current-page choice: the page's caption in capitals within a fixed
// sentence, whose five trailing blanks belong to it.
std::string currentPageChoiceCaption(std::string_view pageCaption);

// Puts the defaults back into the settings of the page in front, or of every page.
void restoreDefaults(SettingsValues& values, RestoreDefaultsChoice choice, std::size_t pageIndex);
