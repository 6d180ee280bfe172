#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PositionedForm;
class ProfileText;

// The host's accessor for profile (INI) files: set Path, Section, Key and Default, then read
// Value or assign it. Every operation goes to the file itself; nothing is cached, because the
// renderer program reads and the run mode writes the same file.
class cInifile {
public:
    std::int32_t LastReturnCode() const { return lastReturnCode_; }
    bool Success() const { return lastReturnCode_ != 0; }

    const std::string& Default() const { return default_; }
    void Default(const std::string& sDefault) { default_ = sDefault; }
    const std::string& Path() const { return path_; }
    void Path(const std::string& sPath) { path_ = sPath; }
    const std::string& Key() const { return key_; }
    void Key(const std::string& sKey) { key_ = sKey; }
    const std::string& Section() const { return section_; }
    void Section(const std::string& sSection) { section_ = sSection; }

    // The whole stored text, or Default when the file, the section or the key is missing.
    std::string Value() const;
    // NUL, CR and LF are dropped: any of them would break the line structure of the file. A
    // text that the file's encoding cannot hold is not written (see ProfileText).
    void Value(std::string sValue);

    void DeleteKey();
    void DeleteSection();

    // Key names of the current section, each followed by a NUL (Default when there are none).
    std::string INISection() const;
    // The section's body becomes the given NUL-separated "key=value" entries.
    void INISection(const std::string& sSection);
    // Section names of the file, each followed by a NUL.
    std::string Sections() const;

    void EnumerateCurrentSection(std::vector<std::string>& sKey, std::int32_t& iCount) const;
    void EnumerateAllSections(std::vector<std::string>& sSections, std::int32_t& iCount) const;

    void SaveFormPosition(const PositionedForm& frmThis);
    void LoadFormPosition(PositionedForm& frmThis, long lMinWidth, long lMinHeight);

    // The text as a rounded 32-bit number, or lDefault when it is not one.
    static std::int32_t CLngDefault(const std::string& sString, std::int32_t lDefault);

private:
    // Loads the file, applies the change and writes the file when the change says it changed
    // something; sets the last return code.
    void edit(const std::function<bool(ProfileText&)>& change);

    std::string path_;
    std::string key_;
    std::string section_;
    std::string default_;
    std::int32_t lastReturnCode_ = 0;
};
