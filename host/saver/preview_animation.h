#pragma once

// Which preview picture comes next: forwards to the last one, then backwards to the first,
// each end shown once per turn (2, 3, …, 116, 115, …, 1, 2, …).
class PreviewAnimation {
public:
    static constexpr int kPictureCount = 116;

    void restart();
    int advance();

private:
    int picture_ = 1;
    bool forwards_ = true;
};
