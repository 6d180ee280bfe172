#pragma once

#include "scene3d/entities/model.h"

#include <vector>

// A model of no kind of its own that notes the alpha of every render brush handed to it.
class DrawnModel : public Model {
public:
    DrawnModel() = default;
    // The copy starts with no brushes handed.
    DrawnModel(const DrawnModel& source) : Model(source) {}

    DrawnModel* clone() override { return new DrawnModel(*this); }
    void setRenderBrush(const Brush& brush) override { handed.push_back(brush.getAlpha()); }

    std::vector<float> handed;
};
