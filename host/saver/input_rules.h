#pragma once

// When the start-up form closes on the user's input: on a typed character, a mouse button or a
// mouse movement away from the first position seen; never while it shows the preview.
class InputRules {
public:
    void setPreview(bool preview) { preview_ = preview; }

    bool closesOnCharacter() const { return !preview_; }
    bool closesOnMouseButton() const { return !preview_; }
    // The first report only records where the mouse is.
    bool closesOnMouseMove(float x, float y);

private:
    bool preview_ = false;
    float firstX_ = 0;
    float firstY_ = 0;
};
