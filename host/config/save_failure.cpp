#include "config/save_failure.h"

#include "config/dialog_texts.h"

std::string saveFailure(const SaveResult& result, const std::string& file) {
    std::string what = texts::kSaveFailed;
    const char* advice = texts::kSaveFailedAdvice;
    if (result.outcome == SaveOutcome::FileUnreadable) {
        what = texts::kSettingsUnreadable;
        advice = texts::kSettingsUnreadableAdvice;
    } else if (result.outcome == SaveOutcome::EncodingUnreadable) {
        what = std::string(texts::kSettingsEncodingUnreadableBefore) +
               encodingName(result.encoding) + texts::kSettingsEncodingUnreadableAfter;
        advice = texts::kSettingsEncodingUnreadableAdvice;
    } else if (result.outcome == SaveOutcome::Locked) {
        what = texts::kSettingsLocked;
        advice = texts::kSettingsLockedAdvice;
    }
    return what + "\r\n\r\n" + file + "\r\n\r\n" + advice;
}
