#include "saver/input_rules.h"

bool InputRules::closesOnMouseMove(float x, float y) {
    if (preview_) return false;
    // A position of 0, 0 means none seen yet, as it always has: a first report at the very
    // corner is therefore recorded again by the next one.
    if (firstX_ == 0 && firstY_ == 0) {
        firstX_ = x;
        firstY_ = y;
        return false;
    }
    return x != firstX_ || y != firstY_;
}
