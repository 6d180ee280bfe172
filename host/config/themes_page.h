#pragma once

#include "config/configuration_page.h"
#include "config/installed_themes.h"

#include <vector>

class PicturePreview;
class QLineEdit;
class QListWidget;

// The themes in the theme folder, with their previews and their deletion, and the settings
// that tell the renderer when to load a theme.
class ThemesPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit ThemesPage(PageContext& context);

    void dialogOpened() override { ListInstalledThemes(); }

private:
    void ListInstalledThemes();
    void lstThemes_Installed_Click(int row);
    void btnThemes_Uninstall_Click();
    void cmd_ThemesDirSelect_Click();

    QListWidget* lstThemes_Installed;
    PicturePreview* imgTheme_preview;
    QLineEdit* txtThemes_Dir;
    // The themes the list shows, in its order: a deletion removes these very files, from the
    // folder the list was filled from.
    std::vector<InstalledTheme> themes_;
};
