#include "saver/desktop_mode.h"

#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/settings_keys.h"

void writeDesktopKeys(const std::string& settingsFile, const DesktopMode& mode) {
    const std::int32_t values[] = {mode.width, mode.height, mode.bitsPerPixel};
    cInifile ini;
    ini.Path(settingsFile);
    ini.Section(settings::sectionName(settings::Section::General));
    for (std::size_t i = 0; i < settings::kDesktopKeys.size(); ++i) {
        ini.Key(settings::kDesktopKeys[i]);
        ini.Value(signedNumberText(values[i]));
    }
}
