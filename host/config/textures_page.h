#pragma once

#include "config/configuration_page.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class Slider;

// The five texture layers, edited one at a time through one set of controls, and the number
// of layers shown at once. A control whose key the layer shown lacks is greyed and writes
// nothing.
class TexturesPage : public ConfigurationPage {
    Q_OBJECT

public:
    explicit TexturesPage(PageContext& context);

    // Layers as bits: layer 1 is bit 0.
    using Layers = unsigned;

private:
    struct LayerSlider {
        Slider* slider;
        QLabel* label;
        const char* suffix;
        Layers layers;
        bool rounded; // to the nearest whole number instead of down
    };
    struct LayerBox {
        QCheckBox* box;
        const char* suffix;
        Layers layers;
        bool tickedWhereLacking;
    };

    // The first layer whose option is set, counted from 1; none before the first showing.
    std::optional<int> selectedLayer() const;
    // The selected layer's setting of that suffix; none when no layer is selected or it has
    // no such setting.
    std::string* layerText(std::string_view suffix, Layers layers);
    void showLayer(int layer);
    void showBoxState(const LayerBox& box, int layer);
    void showBoxTick(const LayerBox& box, int layer);
    void showSliderValue(const LayerSlider& slider, int layer);
    void optTextures_Texture_Click(int index);
    static void addSlider(QGridLayout* grid, int row, const LayerSlider& shared);

    QButtonGroup* optTextures_Texture;
    Slider* slrTextures_MaximumVisibleTextures;
    QComboBox* cboTextures_ColourScale;
    LayerBox enabled_;
    LayerBox unfilledRectangles_;
    LayerBox rotation_;
    // The sliders in the order their values are shown.
    enum SliderPlace {
        MaxXSpeed,
        MaxYSpeed,
        XSpeedChangeChance,
        YSpeedChangeChance,
        PatternChangeChance,
        ScaleChangeChance,
        PatternBlankChance,
        ColourScaleChance,
        RotateChance,
        kSliderCount
    };
    std::array<LayerSlider, kSliderCount> sliders_;
};
