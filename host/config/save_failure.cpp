/*
 * Words the message for a failed save from the save result. The outcome picks a description and an
 * advice text. An unheld character is named by its setting, the character itself and the encoding.
 */
#include "config/save_failure.h"

#include "common/settings_keys.h"
#include "config/dialog_texts.h"
#include "config/settings_binding.h"

#include <QString>

namespace {

// "ő" (U+0151)
QString characterShown(char32_t character) {
    // Pads to at least four hex digits but never cuts, so U+1F600 keeps five.
    return "\"" + QString::fromUcs4(&character, 1) + "\" (U+" +
           QString::number(character, 16).toUpper().rightJustified(4, '0') + ")";
}

std::string characterNotHeld(const SaveResult& result) {
    // result.setting is a place in settingKeys(), the same indexing that settingNamed gives.
    const settings::SettingKey& key = settings::settingKeys()[result.setting];
    // The three arguments fill the text's lowest three numbered place markers: the setting's name,
    // the character, then the encoding.
    return QString::fromUtf8(texts::kCharacterNotHeld)
        .arg(QString::fromStdString(settingName(key.section, key.name)),
             characterShown(result.character), encodingName(result.encoding))
        .toStdString();
}

} // namespace

std::string saveFailure(const SaveResult& result, const std::string& file) {
    // Any outcome not tested below keeps the general failure text and advice.
    std::string what = texts::kSaveFailed;
    const char* advice = texts::kSaveFailedAdvice;
    if (result.outcome == SaveOutcome::FileUnreadable) {
        what = texts::kSettingsUnreadable;
        advice = texts::kSettingsUnreadableAdvice;
    } else if (result.outcome == SaveOutcome::EncodingUnreadable) {
        what = std::string(texts::kSettingsEncodingUnreadableBefore) +
               encodingName(result.encoding) + texts::kSettingsEncodingUnreadableAfter;
        advice = texts::kSettingsEncodingUnreadableAdvice;
    } else if (result.outcome == SaveOutcome::CharacterNotHeld) {
        what = characterNotHeld(result);
        advice = texts::kCharacterNotHeldAdvice;
    } else if (result.outcome == SaveOutcome::Locked) {
        what = texts::kSettingsLocked;
        advice = texts::kSettingsLockedAdvice;
    }
    // Description, file and advice are set apart by blank lines with CR LF line ends.
    return what + "\r\n\r\n" + file + "\r\n\r\n" + advice;
}
