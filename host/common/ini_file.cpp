#include "common/ini_file.h"

#include "common/file_text.h"
#include "common/number_text.h"
#include "common/profile_text.h"

#include <algorithm>

namespace {

std::string withoutLineBreaking(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == '\0' || c == '\r' || c == '\n'; }),
               text.end());
    return text;
}

std::string nulTerminatedList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    return list;
}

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

ProfileText loadProfile(const std::string& path) {
    return ProfileText(readFileText(path).value_or(std::string()));
}

} // namespace

bool cInifile::write(const ProfileText& text) const {
    return writeFileAtomically(path_, text.content());
}

std::string cInifile::Value() const {
    return loadProfile(path_).value(section_, key_).value_or(default_);
}

void cInifile::Value(std::string sValue) {
    ProfileText text = loadProfile(path_);
    text.setValue(section_, key_, withoutLineBreaking(std::move(sValue)));
    lastReturnCode_ = write(text) ? 1 : 0;
}

void cInifile::DeleteKey() {
    ProfileText text = loadProfile(path_);
    lastReturnCode_ = !text.removeKey(section_, key_) || write(text) ? 1 : 0;
}

void cInifile::DeleteSection() {
    ProfileText text = loadProfile(path_);
    lastReturnCode_ = !text.removeSection(section_) || write(text) ? 1 : 0;
}

std::string cInifile::INISection() const {
    const auto content = readFileText(path_);
    const std::string list =
        content ? nulTerminatedList(ProfileText(*content).keyNames(section_)) : std::string();
    return list.empty() ? default_ : list;
}

void cInifile::INISection(const std::string& sSection) {
    std::vector<std::string> entries;
    for (const std::string& entry : piecesBeforeNuls(sSection + '\0'))
        if (!entry.empty())
            entries.push_back(withoutLineBreaking(entry));
    ProfileText text = loadProfile(path_);
    text.replaceSection(section_, entries);
    lastReturnCode_ = write(text) ? 1 : 0;
}

std::string cInifile::Sections() const {
    const auto content = readFileText(path_);
    return content ? nulTerminatedList(ProfileText(*content).sectionNames()) : default_;
}

void cInifile::EnumerateCurrentSection(std::vector<std::string>& sKey, std::int32_t& iCount) const {
    sKey = piecesBeforeNuls(INISection());
    iCount = static_cast<std::int32_t>(sKey.size());
}

void cInifile::EnumerateAllSections(std::vector<std::string>& sSections,
                                    std::int32_t& iCount) const {
    sSections = piecesBeforeNuls(Sections());
    sSections.erase(std::remove(sSections.begin(), sSections.end(), std::string()),
                    sSections.end());
    iCount = static_cast<std::int32_t>(sSections.size());
}

std::int32_t cInifile::CLngDefault(const std::string& sString, std::int32_t lDefault) {
    const auto number = readNumber(sString);
    if (!number)
        return lDefault;
    return roundToInt32(*number).value_or(lDefault);
}
