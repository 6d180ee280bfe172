/*
 * Gathers in one namespace the constant texts that the host shows in titles, questions and error
 * messages, and the bare names of its settings file and its renderer program.
 */
#pragma once

// Texts that the host shows or stores, in one place.
namespace texts {

inline constexpr const char* kProgramTitle = "Kaleidon";
inline constexpr const char* kSettingsFileName = "Kaleidon.ini";
inline constexpr const char* kRendererFileName = "kaleidon.bin";

inline constexpr const char* kDeleteThemesTitle = "Delete all Kaleidon themes and screen shots?";
// The line breaks are CR LF pairs kept inside the string, and the trailing spaces on the lines are
// part of the text shown.
inline constexpr const char* kDeleteThemesQuestion =
    "Do you want to remove all user generated Kaleidon themes and screen shots?\r\n\r\n"
    "NB:  The default themes will be automatically deleted.  If you want to keep any \r\n"
    " themes or screen shots that you created yourself select 'No' ";

inline constexpr const char* kConfigurationTitle = "Kaleidon Configuration";

inline constexpr const char* kFolderPrompt = "Please select a folder";

// Messages shown when starting the renderer or opening a window fails.
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kRendererNeedsMissing =
    "Unable to start the renderer: the interpreter or loader that it needs is missing";

inline constexpr const char* kNoDisplay = "Unable to open a window: no display can be reached";
// With the command line in place of the %s.
inline constexpr const char* kNoPreviewWindow =
    "Unable to show the preview: \"%s\" names no window";

} // namespace texts
