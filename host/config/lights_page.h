#pragma once

#include "config/configuration_page.h"

#include <array>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class Slider;

// The ambient light and the two spot lights, edited one at a time through one set of
// controls: the light chosen above them is the light every control writes.
class LightsPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit LightsPage(PageContext& context);

private:
    static constexpr std::size_t kSliderCount = 12;

    // The first light whose option is set; none before the first showing.
    std::optional<std::size_t> chosenLight() const;
    // The chosen light's setting of that suffix; none when no light is chosen.
    std::string* chosenText(const std::string& suffix);
    std::string& lightText(std::size_t light, const std::string& suffix);
    void showLight(std::size_t light);
    void optLightsLight_Click(int index);
    void optLightsFixedRandomLight_Click(int index);

    QButtonGroup* optLightsLight;
    QCheckBox* chkLightsEnabled;
    QButtonGroup* optLightsFixedRandomLight;
    std::array<Slider*, kSliderCount> sliders_;
};
