#pragma once

// A rectangle of pixels; right and bottom are exclusive.
struct SurfaceRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left >= right || top >= bottom; }
    bool operator==(const SurfaceRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};
