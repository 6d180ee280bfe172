/*
 * Builds the clock settings page and ties each of its controls to a setting in the Clock section.
 * The constructor first makes the controls from the tables below: check boxes, four lists, two
 * option pairs, three colour rows and the time server box. It then lays them out, with analogue
 * and digital controls on two tabs, in frames set in two columns. Last, it registers every control
 * with binding_. The colour buttons store their choice through chooseColour, and the server box is
 * written by its own handler rather than by the binding.
 */
#include "config/clock_page.h"

#include "common/settings_lists.h"
#include "config/controls/colour_swatch.h"
#include "config/controls/picture_button.h"
#include "config/dialog_pictures.h"
#include "config/page_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <map>

using settings::Section;

namespace {

// Each entry gives a key, an object name and a caption; the constructor looks each box up by its
// key and binds it to the setting of that same name.
const CheckBoxText kCheckBoxes[] = {
    {"Enable", "chkClock_Enable", "Show clock"},
    {"DimBackground", "chkClock_DimBackground", "Dim background"},
    {"Zoom", "chkClock_Zoom", "Enable zoom in / out"},
    {"ShowSecond", "chkClock_ShowSecond", "Show second hand"},
    {"DigitalShowSeconds", "chkClock_DigitalShowSeconds", "Show seconds"},
    {"DigitalSmallSeconds", "chkClock_DigitalSmallSeconds", "Small seconds"},
    {"SyncUpdate", "chkClock_SyncUpdate", "Update PC time from NTP server (internet atomic clock)"},
    {"ShowInImageFiles", "chkClock_ShowInImageFiles",
     "Show clock in wallpaper / screen shot image files"},
};

// One colour row: the object names of its button and swatch, the caption of its label, and the
// names of the three settings that hold its red, green and blue components.
struct ColourButton {
    const char* button;
    const char* swatch;
    const char* label;
    const char* red;
    const char* green;
    const char* blue;
};

// Their order is the order of the rows in the analogue grid, from row 4 down.
const ColourButton kColourButtons[] = {
    {"cmdClock_SetHMHandColour", "shpClock_HMHandColour", "Hour && minute hand colour",
     "HMHandColourR", "HMHandColourG", "HMHandColourB"},
    {"cmdClock_SetSHandColour", "shpClock_SHandColour", "Second hand colour", "SHandColourR",
     "SHandColourG", "SHandColourB"},
    {"cmdClock_SetCPinColour", "shpClock_CPinColour", "Central pin colour", "CPinColourR",
     "CPinColourG", "CPinColourB"},
};

// A named combo box holding the given names, with none of them selected.
QComboBox* list(const char* name, const settings::NameList& names) {
    auto* made = named(new QComboBox, name);
    // Filled before anything listens: a combo box selects its first entry as it is added.
    for (const std::string_view entry : names)
        made->addItem(QString::fromUtf8(entry.data(), int(entry.size())));
    // Undoes that automatic choice, so that no entry stands selected before a setting is shown in
    // the box.
    made->setCurrentIndex(-1);
    return made;
}

// Two radio buttons with ids 0 and 1 in one group owned by owner; the group lets only one of them
// be checked at a time.
QButtonGroup* optionPair(QWidget* owner, const char* name, const char* first, const char* second) {
    auto* group = new QButtonGroup(owner);
    group->addButton(new QRadioButton(first), 0);
    group->addButton(new QRadioButton(second), 1);
    // For example, "optClock_Type" names the buttons "optClock_Type0" and "optClock_Type1".
    for (int id : {0, 1}) group->button(id)->setObjectName(name + QString::number(id));
    return group;
}

// The closing stretch takes the spare width, so the widgets keep their own widths and sit at the
// left of their cell.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* made = new QHBoxLayout;
    for (QWidget* widget : widgets) made->addWidget(widget);
    made->addStretch();
    return made;
}

} // namespace

ClockPage::ClockPage(PageContext& context) : ConfigurationPage(context) {
    // Keyed by the first field of kCheckBoxes.
    std::map<std::string_view, QCheckBox*> box = makeCheckBoxes(kCheckBoxes);
    auto* cboClock_Style = list("cboClock_Style", settings::kClockFaces);
    auto* cboClock_Size = list("cboClock_Size", settings::kClockSizes);
    auto* cboClock_DigitalStyle = list("cboClock_DigitalStyle", settings::kDigitalStyles);
    auto* cboClock_DigitalSize = list("cboClock_DigitalSize", settings::kClockSizes);
    auto* optClock_Type = optionPair(this, "optClock_Type", "Analogue", "Digital");
    auto* optClock_HandShape =
        optionPair(this, "optClock_HandShape", "Round hands", "Square hands");
    // Kept as a member because txtClock_SyncServer_Change reads it.
    txtClock_SyncServer = named(new QLineEdit, "txtClock_SyncServer");

    // By swatch object name, so that the binding loop at the end can find each swatch again.
    std::map<std::string_view, ColourSwatch*> swatch;
    auto* analogue = new QWidget;
    auto* analogueGrid = new QGridLayout(analogue);
    // The hand shape pair spans both columns of row 0.
    analogueGrid->addLayout(row({optClock_HandShape->button(0), optClock_HandShape->button(1)}), 0,
                            0, 1, 2);
    analogueGrid->addWidget(label("Clock face", cboClock_Style), 1, 0);
    analogueGrid->addLayout(row({cboClock_Style}), 1, 1);
    analogueGrid->addWidget(label("Size", cboClock_Size), 2, 0);
    analogueGrid->addLayout(row({cboClock_Size}), 2, 1);
    analogueGrid->addWidget(box["ShowSecond"], 3, 0, 1, 2);
    // The next free grid row; the three colour rows take rows 4 to 6.
    int at = 4;
    for (const ColourButton& colour : kColourButtons) {
        auto* shape = named(new ColourSwatch, colour.swatch);
        auto* button = named(pictureButton(colourPicture()), colour.button);
        swatch[colour.swatch] = shape;
        // With its button as buddy, the label shows the doubled ampersand as one.
        analogueGrid->addWidget(label(colour.label, button), at, 0);
        // The label and its row share the row at, which moves on only after both are placed.
        analogueGrid->addLayout(row({shape, button}), at++, 1);
        // colour is captured by value; its fields point at string literals, which live as long as
        // the program does.
        connect(button, &QPushButton::clicked, this, [this, shape, colour] {
            chooseColour(shape, Section::Clock, colour.red, colour.green, colour.blue);
        });
    }
    // At this point at is 7: that empty row takes the spare height, so the rows above stay at the
    // top.
    analogueGrid->setRowStretch(at, 1);

    auto* digital = new QWidget;
    auto* digitalGrid = new QGridLayout(digital);
    digitalGrid->addWidget(label("Clock face", cboClock_DigitalStyle), 0, 0);
    digitalGrid->addLayout(row({cboClock_DigitalStyle}), 0, 1);
    digitalGrid->addWidget(label("Size", cboClock_DigitalSize), 1, 0);
    digitalGrid->addLayout(row({cboClock_DigitalSize}), 1, 1);
    digitalGrid->addWidget(box["DigitalShowSeconds"], 2, 0, 1, 2);
    digitalGrid->addWidget(box["DigitalSmallSeconds"], 3, 0, 1, 2);
    // The same for the digital tab: row 4 is the first row below its controls.
    digitalGrid->setRowStretch(4, 1);

    auto* SSTabClock_Appearance = named(new QTabWidget, "SSTabClock_Appearance");
    SSTabClock_Appearance->addTab(analogue, "Analogue");
    SSTabClock_Appearance->addTab(digital, "Digital");

    auto* general = frame("frmClock_General", "General");
    auto* generalLayout = new QVBoxLayout(general);
    for (const char* key : {"DimBackground", "Zoom", "Enable"}) generalLayout->addWidget(box[key]);

    auto* appearance = frame("frmClock_Appearance", "Appearance");
    auto* appearanceLayout = new QVBoxLayout(appearance);
    appearanceLayout->addLayout(row({optClock_Type->button(0), optClock_Type->button(1)}));
    appearanceLayout->addWidget(SSTabClock_Appearance);

    auto* update = frame("frmClock_Update", "Synchronisation");
    auto* updateGrid = new QGridLayout(update);
    updateGrid->addWidget(label("NTP server", txtClock_SyncServer), 0, 0);
    updateGrid->addWidget(txtClock_SyncServer, 0, 1);
    updateGrid->addWidget(box["SyncUpdate"], 1, 0, 1, 2);

    auto* misc = frame("frmClock_Miscellaneous", "Miscellaneous");
    (new QVBoxLayout(misc))->addWidget(box["ShowInImageFiles"]);

    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(appearance);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(update);
    right->addWidget(misc);
    right->addStretch();
    // Both columns get stretch 1, so they share the page's width equally.
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // textChanged also fires when the text is set from code, so the handler runs when a setting is
    // shown in the box as well as when the user types.
    connect(txtClock_SyncServer, &QLineEdit::textChanged, this,
            &ClockPage::txtClock_SyncServer_Change);

    // Each control is registered with the Clock setting it edits. The server box is registered
    // too, but its changes are written by txtClock_SyncServer_Change.
    binding_.checkBox(box["Enable"], Section::Clock, "Enable");
    binding_.optionPair(optClock_Type, Section::Clock, "Type", settings::kClockTypes, 0);
    for (const char* key : {"ShowSecond", "DimBackground", "SyncUpdate"})
        binding_.checkBox(box[key], Section::Clock, key);
    binding_.textBox(txtClock_SyncServer, Section::Clock, "SyncServer");
    for (const char* key : {"ShowInImageFiles", "Zoom"})
        binding_.checkBox(box[key], Section::Clock, key);
    binding_.optionPair(optClock_HandShape, Section::Clock, "HandShape", settings::kHandShapes, 1);
    binding_.list(cboClock_Style, Section::Clock, "Style", settings::kClockFaces);
    binding_.list(cboClock_DigitalStyle, Section::Clock, "DigitalStyle", settings::kDigitalStyles);
    binding_.list(cboClock_Size, Section::Clock, "Size", settings::kClockSizes);
    // Each swatch is bound to the three settings that hold its components.
    for (const ColourButton& colour : kColourButtons)
        binding_.colourSwatch(swatch[colour.swatch], Section::Clock, colour.red, colour.green,
                              colour.blue);
    for (const char* key : {"DigitalShowSeconds", "DigitalSmallSeconds"})
        binding_.checkBox(box[key], Section::Clock, key);
    binding_.list(cboClock_DigitalSize, Section::Clock, "DigitalSize", settings::kClockSizes);
}

// Every change is stored as it is typed. A line break, which a paste can bring in, would end
// the value in the settings file: it is taken out of the box and the setting alike. While the
// box holds the setting as textShown shows it, the setting keeps its own bytes: they may be
// 8-bit text that UTF-8 would not give back.
void ClockPage::txtClock_SyncServer_Change() {
    QString server = txtClock_SyncServer->text();
    // Both kinds of line break are removed, so a pasted "pool\r\n" becomes "pool".
    server.remove('\r').remove('\n');
    // setText fires textChanged again, and that nested call, which finds no line break, stores the
    // value; returning here keeps it from being stored twice.
    if (server != txtClock_SyncServer->text()) {
        txtClock_SyncServer->setText(server);
        return;
    }
    // A reference into the settings values, so assigning to it writes the setting itself.
    std::string& setting = binding_.text(Section::Clock, "SyncServer");
    // When a setting is only being shown, the box text equals textShown(setting), so the stored
    // bytes are kept; new text is stored as UTF-8.
    if (server != textShown(setting)) setting = server.toStdString();
}
