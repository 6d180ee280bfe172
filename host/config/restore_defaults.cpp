/*
 * Decides which pages can restore their own defaults, words the current-page choice, and carries
 * out the user's restore choice.
 */
#include "config/restore_defaults.h"

#include "common/text_utils.h"
#include "config/dialog_pages.h"
#include "config/dialog_texts.h"
#include "config/settings_values.h"

bool canRestorePage(std::size_t pageIndex) {
    // The bound check comes first, so an index past the page table is refused before it is used; a
    // page whose section is empty has no settings of its own.
    return pageIndex < settings::kPageCount &&
           settings::kDialogPages[pageIndex].section.has_value();
}

std::string currentPageChoiceCaption(std::string_view pageCaption) {
    return texts::kRestorePageOptionsBefore + toUpperAscii(pageCaption) +
           texts::kRestorePageOptionsAfter;
}

void restoreDefaults(SettingsValues& values, RestoreDefaultsChoice choice, std::size_t pageIndex) {
    switch (choice) {
    case RestoreDefaultsChoice::CurrentPage:
        // A page without its own section restores nothing here, and no fallback to all pages is
        // made.
        if (canRestorePage(pageIndex))
            values.restoreDefaults(*settings::kDialogPages[pageIndex].section);
        break;
    case RestoreDefaultsChoice::AllPages:
        // Every section is restored, including ones that no page shows.
        for (const settings::Section section : settings::kSections) values.restoreDefaults(section);
        break;
    case RestoreDefaultsChoice::Nothing: break;
    }
}
