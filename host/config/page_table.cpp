/*
 * Builds a settings page from a frame table and a control table. Each frame becomes a captioned
 * frame with a four-column grid. Each control is placed in its frame's grid by row and side and
 * then bound to its key through SettingsBinding, so showing and storing follow the table order.
 * Check boxes that share a part share one horizontal row. Slider label columns are widened to one
 * width across all frames.
 */
#include "config/page_table.h"

#include "config/controls/slider.h"
#include "config/settings_binding.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <tuple>

namespace page_table {

namespace {

// Columns of a frame's grid: left label, left control, right label, right control.
int labelColumn(Side side) { return side * 2; }

// A row's part in one frame: frame, row, side.
using Part = std::tuple<int, int, int>;

// Returns the row for the control's part, making it on the first check box of that part.
// operator[] inserts a null entry, which marks a part that has no row yet. The new row spans the
// label and control columns of its side.
QHBoxLayout* checkBoxRow(std::map<Part, QHBoxLayout*>& rows, QGridLayout* grid,
                         const Control& control) {
    QHBoxLayout*& row = rows[{control.frame, control.row, control.side}];
    if (!row) {
        row = new QHBoxLayout;
        grid->addLayout(row, control.row, labelColumn(control.side), 1, 2);
    }
    return row;
}

} // namespace

void build(QWidget* page, SettingsBinding& binding, settings::Section section,
           const std::vector<Frame>& frames, const std::vector<Control>& controls) {
    // Frames are all made before any control, so that control.frame can index grids and
    // frameWidgets. It must be a valid index into the frame table.
    auto* layout = new QVBoxLayout(page);
    std::vector<CaptionFrame*> frameWidgets;
    std::vector<QGridLayout*> grids;
    for (const Frame& frame : frames) {
        auto* widget = new CaptionFrame(frame.caption, frame.box);
        widget->setObjectName(frame.name);
        auto* grid = new QGridLayout(widget);
        // Columns 1 and 3 hold the controls, so any extra width goes to the sliders and not to
        // their labels.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setHorizontalSpacing(12);
        layout->addWidget(widget);
        frameWidgets.push_back(widget);
        grids.push_back(grid);
    }
    layout->addStretch();

    std::map<Part, QHBoxLayout*> checkBoxRows;
    // Widest label per side, over every frame, indexed by Side (0 left, 1 right).
    int labelWidths[2] = {0, 0};
    for (const Control& control : controls) {
        QGridLayout* grid = grids[control.frame];
        switch (control.kind) {
        case Kind::CheckBox: {
            auto* box = new QCheckBox(control.caption);
            box->setObjectName(control.name);
            QHBoxLayout* row = checkBoxRow(checkBoxRows, grid, control);
            row->addWidget(box);
            binding.checkBox(box, section, control.key);
            break;
        }
        case Kind::Slider: {
            auto* label = new QLabel(control.caption);
            auto* slider =
                new Slider(control.minimum, control.maximum, control.smallStep, control.largeStep);
            slider->setObjectName(control.name);
            label->setBuddy(slider);
            labelWidths[control.side] =
                std::max(labelWidths[control.side], label->sizeHint().width());
            grid->addWidget(label, control.row, labelColumn(control.side));
            grid->addWidget(slider, control.row, labelColumn(control.side) + 1);
            binding.slider(slider, section, control.key);
            break;
        }
        // No widget is made; the frame's own caption check box is bound to the key.
        case Kind::CaptionBox:
            binding.captionBox(frameWidgets[control.frame], section, control.key);
            break;
        // A note is only shown and is never bound, so its key is not read.
        case Kind::Note:
            grid->addWidget(new QLabel(control.caption), control.row, labelColumn(control.side), 1,
                            2);
            break;
        }
    }
    // Stretches are added only after every check box is in, so each row's boxes pack to its left
    // end.
    for (auto& [place, row] : checkBoxRows) row->addStretch();
    // The same label width in every frame lines the sliders up from frame to frame.
    for (QGridLayout* grid : grids)
        for (const Side side : {Left, Right})
            grid->setColumnMinimumWidth(labelColumn(side), labelWidths[side]);
}

} // namespace page_table
