/*
 * Holds the dialog's fixed texts as named constants: button captions, messages for a failed save
 * or a failed check, the restore-defaults question and its choices, and the theme and about texts.
 * Texts that must take a name or value inside them are split into Before and After pieces or carry
 * %1 to %3 places. Each save failure has both a message and a piece of advice.
 */
#pragma once

// Texts that the configuration dialog shows, in one place.
namespace texts {

inline constexpr const char* kOk = "OK";
inline constexpr const char* kApply = "Apply";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kRestoreDefaults = "Restore defaults";
inline constexpr const char* kNews = "News...";

inline constexpr const char* kConfigurationErrorTitle = "Kaleidon Configuration Error";
inline constexpr const char* kInvalidConfiguration =
    "An invalid configuration has been set!  You will need to rectify this prior to saving...";
// The page and control names sit beside the messages of the two checks they go with.
inline constexpr const char* kTunnelPageName = "Tunnel";
inline constexpr const char* kNumberOfSides = "Number of sides";
inline constexpr const char* kNoSideTicked = "You must select at least one option!";
inline constexpr const char* kGeneralPageName = "General";
inline constexpr const char* kSpeedRange = "Minimum / maximum speed";
inline constexpr const char* kMinimumAboveMaximum =
    "The minimum speed cannot be more than the maximum speed!";

// Each failure message is followed by an Advice text, and every one of those says that the dialog
// stays open.
inline constexpr const char* kSaveFailed = "The settings could not be saved to the file";
inline constexpr const char* kSaveFailedAdvice =
    "Check that the file can be written to and that the disk is not full; the dialog stays "
    "open so that nothing is lost.";
inline constexpr const char* kSettingsUnreadable =
    "The settings file cannot be read, so nothing was saved to it";
inline constexpr const char* kSettingsUnreadableAdvice =
    "Check that it is a plain file that you may read and write; the dialog stays open so that "
    "nothing is lost.";
// Between them the name of the encoding.
inline constexpr const char* kSettingsEncodingUnreadableBefore = "The settings file is in ";
inline constexpr const char* kSettingsEncodingUnreadableAfter =
    ", which cannot be read, so nothing was saved to it";
inline constexpr const char* kSettingsEncodingUnreadableAdvice =
    "Save it as UTF-8 or UTF-16 with a text editor; the dialog stays open so that nothing is "
    "lost.";
// With the setting's name, the character and the encoding's name in place of %1, %2 and %3.
inline constexpr const char* kCharacterNotHeld =
    "The setting %1 holds %2, a character that %3, the encoding of the settings file, does not "
    "have, so nothing was saved to it";
inline constexpr const char* kCharacterNotHeldAdvice =
    "Take the character out of the setting, or save the file as UTF-8 with a text editor; the "
    "dialog stays open so that nothing is lost.";
inline constexpr const char* kSettingsLocked =
    "Another program holds a lock on the settings file, so nothing was saved to it";
inline constexpr const char* kSettingsLockedAdvice =
    "Try again once that program has let go of the file; the dialog stays open so that nothing "
    "is lost.";
// Ends in a colon so that the setting it speaks of can follow it.
inline constexpr const char* kNotAllShown =
    "The defaults have been restored, but this setting cannot be shown and the controls after "
    "it were left as they were:";

inline constexpr const char* kRestoreDefaultsQuestion =
    "You have opted to restore the default configuration.  Please select the configuration "
    "defaults you want to restore...";
// frmRestoreDefaults starts its first choice with this text and keeps it only when the page cannot
// be restored on its own.
inline constexpr const char* kRestoreCurrentOptions = "Restore defaults for current options only?";
inline constexpr const char* kRestoreAllOptions = "Restore defaults for ALL options?";
// Before ends without a blank and After begins with one. The dialog's page captions start with a
// blank, so " Cube" put between them gives "Restore defaults for the Cube options only?     ".
inline constexpr const char* kRestorePageOptionsBefore = "Restore defaults for the";
inline constexpr const char* kRestorePageOptionsAfter = " options only?     ";

// A description, then a vertical bar, then the patterns separated by semicolons; the cube page
// passes it to the file chooser.
inline constexpr const char* kImageFilesFilter =
    "Image files (*.png;*.bmp;*.jpg)|*.png;*.bmp;*.jpg";

inline constexpr const char* kDeleteThemeTitle = "Delete theme?";
// The theme's name goes between the two pieces, whose own blanks keep it apart from the words.
inline constexpr const char* kDeleteThemeQuestionBefore = "You are sure you want to delete the ";
inline constexpr const char* kDeleteThemeQuestionAfter = " theme?";
inline constexpr const char* kMoreThemes = "More themes are available to download for free from ";

inline constexpr const char* kOnTheWeb = "Kaleidon on the web";
inline constexpr const char* kThanksTo = "Thanks to...";
// Four lines of thanks.
inline constexpr const char* kCredits[] = {
    "Everyone who tried the early versions and said what went wrong",
    "The people who made their own themes and shared them",
    "The members of the forums, for their ideas and their patience",
    "The authors of the free tools and libraries that this program is built with",
};
inline constexpr const char* kNewsFrame = "News";
inline constexpr const char* kNewsNotShown = "The news cannot be shown.";

} // namespace texts
