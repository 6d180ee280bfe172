/*
 * Implements cInifile on ProfileText. Each read loads the file afresh through readProfileFile, and
 * each change goes through edit, which loads it, applies a lambda and saves it through
 * saveFileText. Lists of names leave as NUL-terminated strings and come back in split at NULs. The
 * last return code is 1 after a change that was saved or that changed nothing, and 0 when the file
 * could not be read or written.
 */
#include "common/ini_file.h"

#include "common/file_text.h"
#include "common/number_text.h"
#include "common/profile_file.h"

#include <algorithm>
#include <optional>

namespace {

// Each name is followed by a NUL, so {"a", "b"} becomes "a\0b\0", and an empty vector gives an
// empty string.
std::string nulTerminatedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    return list;
}

// Only pieces followed by a NUL count: text after the last NUL is dropped, so "a\0b" gives {"a"}
// and "" gives nothing.
std::vector<std::string> piecesBeforeNuls(const std::string& list) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t nul = list.find('\0'); nul != std::string::npos;
         nul = list.find('\0', start)) {
        pieces.push_back(list.substr(start, nul - start));
        start = nul + 1;
    }
    return pieces;
}

// The file's text; none when there is no file to read, or it cannot be read.
std::optional<ProfileText> readProfile(const std::string& path) {
    ProfileFile file = readProfileFile(path);
    // Missing and Unreadable both give none, so every reader falls back to Default.
    if (file.state != FileState::Read) return std::nullopt;
    return std::move(file.text);
}

} // namespace

// A missing file is edited as an empty one. A file that is there but cannot be read is not:
// writing it would replace every setting in it with the one being written. Nor is a text
// written that its file's encoding cannot hold: the file would be in two encodings.
void cInifile::edit(const std::function<bool(ProfileText&)>& change) {
    ProfileFile file = readProfileFile(path_);
    if (file.state == FileState::Unreadable) {
        lastReturnCode_ = 0;
        return;
    }
    // A change that found nothing to remove counts as a success, and nothing is written.
    if (!change(file.text)) {
        lastReturnCode_ = 1;
        return;
    }
    // A character that the encoding cannot hold, or a save that ends Failed or Locked, sets 0.
    lastReturnCode_ = !file.text.firstCharacterNotHeld() &&
                              saveFileText(path_, file.text.content()) == FileWrite::Done
                          ? 1
                          : 0;
}

std::string cInifile::Value() const {
    const auto text = readProfile(path_);
    // A missing section or key in a readable file also gives Default.
    return text ? text->value(section_, key_).value_or(default_) : default_;
}

void cInifile::Value(std::string sValue) {
    edit([this, &sValue](ProfileText& text) {
        text.setValue(section_, key_, sValue);
        return true;
    });
}

void cInifile::DeleteKey() {
    edit([this](ProfileText& text) { return text.removeKey(section_, key_); });
}

void cInifile::DeleteSection() {
    edit([this](ProfileText& text) { return text.removeSection(section_); });
}

std::string cInifile::INISection() const {
    const auto text = readProfile(path_);
    const std::string list = text ? nulTerminatedList(text->keyNames(section_)) : std::string();
    // No keys, a missing section and an unreadable file all give Default.
    return list.empty() ? default_ : list;
}

void cInifile::INISection(const std::string& sSection) {
    std::vector<std::string> entries;
    // The appended NUL makes the last entry count without its own terminator. Empty pieces are
    // skipped, so "a=1\0\0b=2" gives two entries.
    for (const std::string& entry : piecesBeforeNuls(sSection + '\0'))
        if (!entry.empty()) entries.push_back(entry);
    edit([this, &entries](ProfileText& text) {
        text.replaceSection(section_, entries);
        return true;
    });
}

std::string cInifile::Sections() const {
    const auto text = readProfile(path_);
    // A readable file without sections gives an empty string, not Default.
    return text ? nulTerminatedList(text->sectionNames()) : default_;
}

void cInifile::EnumerateCurrentSection(std::vector<std::string>& sKey, std::int32_t& iCount) const {
    // A Default without NULs splits into no pieces, so the count is 0.
    sKey = piecesBeforeNuls(INISection());
    iCount = static_cast<std::int32_t>(sKey.size());
}

void cInifile::EnumerateAllSections(std::vector<std::string>& sSections,
                                    std::int32_t& iCount) const {
    sSections = piecesBeforeNuls(Sections());
    // Empty section names are dropped from both the list and the count.
    sSections.erase(std::remove(sSections.begin(), sSections.end(), std::string()),
                    sSections.end());
    iCount = static_cast<std::int32_t>(sSections.size());
}

std::int32_t cInifile::CLngDefault(const std::string& sString, std::int32_t lDefault) {
    // A text that is not a number, or whose rounding gives none, yields lDefault.
    const auto number = readNumber(sString);
    if (!number) return lDefault;
    return roundToInt32(*number).value_or(lDefault);
}
