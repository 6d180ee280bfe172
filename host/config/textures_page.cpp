/*
 * Builds the Textures page, where one set of controls edits whichever of five layers the radio
 * group selects. Each control writes into the selected layer's key "Layer<n><suffix>" through
 * layerText. Every layer control carries a bit mask of the layers that have its key: showLayer
 * greys a control whose key the shown layer lacks, and layerText returns null so its changes store
 * nothing. Showing a layer sets the controls, and their change signals write what they show back
 * into that layer, so the radio button must be set before showLayer runs. The maximum visible
 * textures slider is the one setting not tied to a layer.
 */
#include "config/textures_page.h"

#include "common/settings_lists.h"
#include "config/controls/slider.h"
#include "config/page_widgets.h"
#include "config/setting_conversions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using settings::Section;
using Layers = TexturesPage::Layers;

namespace {

// Bit 0 is layer 1. 0b11110 is layers 2 to 5, 0b00111 is layers 1 to 3, and 0b00110 is layers 2
// and 3.
constexpr Layers kAllLayers = 0b11111;
constexpr Layers kLayers2To5 = 0b11110;
constexpr Layers kLayers1To3 = 0b00111;
constexpr Layers kLayers2And3 = 0b00110;

constexpr int kLayerCount = 5;
// Index 0 is layer 1, and each radio button's id in the group is its index here.
const char* const kLayerOptions[kLayerCount] = {"1 (checker)", "2 (lines)", "3 (stripes)",
                                                "4 (dots)", "5 (plasma)"};

constexpr int kSpeedMaximum = 50;
// Chance sliders run 0 to 20000 in steps of 100 and 400; percent sliders run 0 to 100 in steps of
// 10.
constexpr int kChanceMaximum = 20000;
constexpr int kChanceSmallStep = 100;
constexpr int kChanceLargeStep = 400;
constexpr int kPercentMaximum = 100;
constexpr int kPercentStep = 10;

// Takes a layer counted from 1. For layer 3 and kLayers2And3, 0b00110 >> 2 is 1, so the layer has
// the key; for layer 1 the shift gives 0b011, whose low bit is 0.
bool has(Layers layers, int layer) { return (layers >> (layer - 1)) & 1u; }

Slider* speed(const char* name) { return named(new Slider(0, kSpeedMaximum), name); }

Slider* chance(const char* name) {
    return named(new Slider(0, kChanceMaximum, kChanceSmallStep, kChanceLargeStep), name);
}

Slider* percent(const char* name) {
    return named(new Slider(0, kPercentMaximum, kPercentStep, kPercentStep), name);
}

} // namespace

// Puts the label in column 0 and the slider in column 1 of the given row.
void TexturesPage::addSlider(QGridLayout* grid, int row, const LayerSlider& shared) {
    grid->addWidget(shared.label, row, 0);
    grid->addWidget(shared.slider, row, 1);
}

TexturesPage::TexturesPage(PageContext& context) : ConfigurationPage(context) {
    // The count runs from 1 to kLayerCount, so at least one layer is always visible.
    slrTextures_MaximumVisibleTextures =
        named(new Slider(1, kLayerCount), "slrTextures_MaximumVisibleTextures");
    optTextures_Texture = new QButtonGroup(this);
    cboTextures_ColourScale = named(new QComboBox, "cboTextures_ColourScale");
    // Filled before anything listens: a combo box selects its first entry as it is added.
    for (const std::string_view name : settings::kColourScales)
        cboTextures_ColourScale->addItem(QString::fromUtf8(name.data(), int(name.size())));
    // With index -1 no scale shows until a layer is shown; the combo box's signal is connected
    // only later, so this stores nothing.
    cboTextures_ColourScale->setCurrentIndex(-1);

    // Enabled exists only for layers 2 to 5. On layer 1 it shows ticked and greyed, because
    // tickedWhereLacking is true.
    enabled_ = {named(new QCheckBox("Enabled"), "chkTexturesEnabled"), "Enable", kLayers2To5, true};
    // Rotation exists only for layers 2 and 3, and unfilled rectangles only for layers 1 to 3.
    // Where a layer lacks either key, the box shows unticked.
    rotation_ = {named(new QCheckBox("Allow rotation"), "chkTextures_Rotation"), "Rotation",
                 kLayers2And3, false};
    unfilledRectangles_ = {
        named(new QCheckBox("Allow unfilled rectangles"), "chkTextures_AllowUnfilledRectangles"),
        "UnfilledRectangles", kLayers1To3, false};

    auto* maxX = speed("slrTextures_MaxXSpeed");
    auto* maxY = speed("slrTextures_MaxYSpeed");
    auto* xChance = chance("slrTextures_XSpeedChangeChance");
    auto* yChance = chance("slrTextures_YSpeedChangeChance");
    auto* patternChance = chance("slrTextures_PatternChangeChance");
    auto* scaleChance = chance("slrTextures_ScaleChangeChance");
    auto* blankChance = percent("slrTextures_PatternBlankChance");
    auto* colourChance = percent("slrTextures_ColourScaleChance");
    auto* rotateChance = percent("slrTextures_RotateChance");
    // Each entry's place must match its SliderPlace value, because the frames and showLayer pick
    // sliders by those values. Only the colour and rotation chances round to the nearest position.
    sliders_ = {{
        {maxX, label("Maximum X speed", maxX), "SpeedMaxX", kAllLayers, false},
        {maxY, label("Maximum Y speed", maxY), "SpeedMaxY", kAllLayers, false},
        {xChance, label("X Speed change chance", xChance), "SpeedChangeChanceX", kAllLayers, false},
        {yChance, label("Y Speed change chance", yChance), "SpeedChangeChanceY", kAllLayers, false},
        {patternChance, label("Pattern change chance", patternChance), "PatternChangeChance",
         kAllLayers, false},
        {scaleChance, label("Scale change chance", scaleChance), "ScaleChangeChance", kAllLayers,
         false},
        {blankChance,
         named(label("Chance of a 'blank' pattern (%)", blankChance),
               "lblTextures_PatternBlankChance"),
         "PatternBlankChance", kLayers2To5, false},
        {colourChance, label("Random colour chance (%)", colourChance), "ColourScaleChance",
         kAllLayers, true},
        {rotateChance, named(label("Rotation chance (%)", rotateChance), "Label75"),
         "RotationChance", kLayers2And3, true},
    }};

    auto* general = frame("frmTextures_General", "General");
    auto* generalRow = new QHBoxLayout(general);
    generalRow->addWidget(label("Maximum visible textures", slrTextures_MaximumVisibleTextures));
    generalRow->addWidget(slrTextures_MaximumVisibleTextures, 1);

    auto* select = frame("frmTextures_Texture", "Select texture layer");
    auto* selectRow = new QHBoxLayout(select);
    // Button ids run 0 to 4, and selectedLayer and the click handler add 1 to turn an id into a
    // layer.
    for (int index = 0; index < kLayerCount; ++index) {
        auto* button = new QRadioButton(kLayerOptions[index]);
        button->setObjectName("optTextures_Texture" + QString::number(index));
        optTextures_Texture->addButton(button, index);
        selectRow->addWidget(button);
    }

    auto* state = frame("frmTextures_State", "State");
    (new QHBoxLayout(state))->addWidget(enabled_.box);

    auto* motion = frame("frmTextures_Motion", "Motion");
    auto* motionGrid = new QGridLayout(motion);
    motionGrid->addWidget(rotation_.box, 0, 0, 1, 2);
    int row = 1;
    // Rows start at 1 because row 0 holds the rotation box across both columns.
    for (const SliderPlace place :
         {MaxXSpeed, MaxYSpeed, XSpeedChangeChance, YSpeedChangeChance, RotateChance})
        addSlider(motionGrid, row++, sliders_[place]);

    auto* pattern = frame("frmTextures_Pattern", "Pattern");
    auto* patternGrid = new QGridLayout(pattern);
    patternGrid->addWidget(unfilledRectangles_.box, 0, 0, 1, 2);
    row = 1;
    for (const SliderPlace place : {PatternBlankChance, ScaleChangeChance, PatternChangeChance})
        addSlider(patternGrid, row++, sliders_[place]);

    auto* colourScale = frame("frmTextures_ColourScale", "Colour Scale");
    auto* colourGrid = new QGridLayout(colourScale);
    colourGrid->addWidget(label("Colour scale", cboTextures_ColourScale), 0, 0);
    colourGrid->addWidget(cboTextures_ColourScale, 0, 1);
    addSlider(colourGrid, 1, sliders_[ColourScaleChance]);

    auto* top = new QHBoxLayout;
    top->addWidget(general, 1);
    top->addWidget(state);
    auto* left = new QVBoxLayout;
    left->addWidget(motion);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(pattern);
    right->addWidget(colourScale);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(select);
    layout->addLayout(columns);
    layout->addStretch();

    // idToggled fires both for the button turned off and for the one turned on; only the one
    // turned on shows its layer.
    connect(optTextures_Texture, &QButtonGroup::idToggled, this, [this](int id, bool chosen) {
        if (chosen) optTextures_Texture_Click(id);
    });
    // Each lambda holds the address of a member LayerBox. Only a full tick stores the true text;
    // any other state stores the false one.
    for (const LayerBox* box : {&enabled_, &rotation_, &unfilledRectangles_})
        connect(box->box, &QCheckBox::stateChanged, this, [this, box](int state) {
            if (std::string* setting = layerText(box->suffix, box->layers))
                *setting = switchText(state == Qt::Checked);
        });
    // The lambda captures a reference to an element of the member array sliders_ and stores the
    // slider's position as decimal text.
    for (const LayerSlider& shared : sliders_)
        connect(shared.slider, &Slider::valueChanged, this, [this, &shared](int value) {
            if (std::string* setting = layerText(shared.suffix, shared.layers))
                *setting = std::to_string(value);
        });
    // An index of -1 or one past kColourScales stores nothing. Otherwise the scale's name is
    // stored into the selected layer, since every layer has the key.
    connect(cboTextures_ColourScale, &QComboBox::currentIndexChanged, this, [this](int index) {
        std::string* setting = layerText("ColourScale", kAllLayers);
        if (setting && index >= 0 && std::size_t(index) < settings::kColourScales.size())
            *setting = settings::kColourScales[std::size_t(index)];
    });
    // This key is not per layer: it is written to the one Textures key whatever layer is selected.
    connect(slrTextures_MaximumVisibleTextures, &Slider::valueChanged, this, [this](int value) {
        binding_.text(Section::Textures, "MaximumVisibleTextures") = std::to_string(value);
    });

    // The page starts on layer 1. Choosing it here runs no click of its own: the showing that
    // follows is the one that may stop at a setting it cannot show.
    binding_.step([this] {
        {
            // The blocker covers only the button group, and only up to this brace, so the controls
            // that showLayer sets still send their change signals.
            const QSignalBlocker quiet(optTextures_Texture);
            optTextures_Texture->button(0)->setChecked(true);
        }
        showLayer(1);
    });
}

// Scans the buttons in order, so a checked button of index 2 gives layer 3.
std::optional<int> TexturesPage::selectedLayer() const {
    for (int index = 0; index < kLayerCount; ++index)
        if (optTextures_Texture->button(index)->isChecked()) return index + 1;
    return std::nullopt;
}

// For layer 2 and the suffix "Rotation", the key is "Layer2Rotation". With layer 1 selected and
// kLayers2And3, has() fails and null comes back.
std::string* TexturesPage::layerText(std::string_view suffix, Layers layers) {
    const auto layer = selectedLayer();
    if (!layer || !has(layers, *layer)) return nullptr;
    return &binding_.text(Section::Textures,
                          "Layer" + std::to_string(*layer) + std::string(suffix));
}

void TexturesPage::optTextures_Texture_Click(int index) {
    // Ids outside 0 to 4 are ignored.
    if (index < 0 || index >= kLayerCount) return;
    showTakingDefaults(context_.values, [this, index] { showLayer(index + 1); });
}

// Showing sets the controls as the user would. The layer's option is already set, so every
// control that changes stores what it now shows into the layer being shown, and a control
// whose key the layer lacks stores nothing.
void TexturesPage::showLayer(int layer) {
    // The visible count is shown first because it belongs to no layer.
    const std::string& visible = binding_.text(Section::Textures, "MaximumVisibleTextures");
    showInSlider(slrTextures_MaximumVisibleTextures, visible,
                 settingName(Section::Textures, "MaximumVisibleTextures"), sliderPosition);

    // The states and the greying all come before any values: a box whose key the layer lacks gets
    // its lacking tick, and each slider and its label follow the layer's mask.
    showBoxState(enabled_, layer);
    for (const LayerBox* box : {&unfilledRectangles_, &rotation_}) showBoxState(*box, layer);
    for (const LayerSlider& shared : sliders_) {
        shared.slider->setEnabled(has(shared.layers, layer));
        shared.label->setEnabled(has(shared.layers, layer));
    }

    // Values are shown in SliderPlace order, with the unfilled rectangles tick, the colour scale
    // and the rotation tick placed between them. Each change is written into the layer as it is
    // shown.
    for (const SliderPlace place : {MaxXSpeed, MaxYSpeed, XSpeedChangeChance, YSpeedChangeChance,
                                    PatternChangeChance, ScaleChangeChance, PatternBlankChance})
        showSliderValue(sliders_[place], layer);
    showBoxTick(unfilledRectangles_, layer);
    const std::string& scale =
        binding_.text(Section::Textures, "Layer" + std::to_string(layer) + "ColourScale");
    const auto found =
        std::find(settings::kColourScales.begin(), settings::kColourScales.end(), scale);
    // A scale text that is not in kColourScales leaves the combo box on what it showed before, so
    // no index change is signalled and nothing is written.
    if (found != settings::kColourScales.end())
        cboTextures_ColourScale->setCurrentIndex(int(found - settings::kColourScales.begin()));
    showSliderValue(sliders_[ColourScaleChance], layer);
    showBoxTick(rotation_, layer);
    showSliderValue(sliders_[RotateChance], layer);
}

// The Enabled box takes its tick here too, before it is enabled; the others take theirs
// with the slider values.
void TexturesPage::showBoxState(const LayerBox& box, int layer) {
    // On layer 1 the Enabled box lacks its key, so it is ticked and greyed. On layer 3 Rotation
    // has its key, but only Enabled takes its tick at this point.
    const bool hasKey = has(box.layers, layer);
    if (!hasKey)
        box.box->setChecked(box.tickedWhereLacking);
    else if (&box == &enabled_)
        showBoxTick(box, layer);
    box.box->setEnabled(hasKey);
}

// The box is ticked when isTrueText accepts the layer's text. A layer without the key leaves the
// box as showBoxState set it.
void TexturesPage::showBoxTick(const LayerBox& box, int layer) {
    if (has(box.layers, layer))
        box.box->setChecked(isTrueText(
            binding_.text(Section::Textures, "Layer" + std::to_string(layer) + box.suffix)));
}

// A slider whose key the layer lacks keeps the value it shows.
void TexturesPage::showSliderValue(const LayerSlider& shared, int layer) {
    // For layer 4 and the suffix "SpeedMaxX", the key is "Layer4SpeedMaxX". The rounded sliders
    // use roundedSliderPosition, and the others use sliderPosition.
    if (!has(shared.layers, layer)) return;
    const std::string key = "Layer" + std::to_string(layer) + shared.suffix;
    showInSlider(shared.slider, binding_.text(Section::Textures, key),
                 settingName(Section::Textures, key),
                 shared.rounded ? roundedSliderPosition : sliderPosition);
}
