#pragma once

// The mouse cursor over the runtime window. It shows when its show count is not
// negative and the window last asked for the arrow: hiding nests (each hide needs its
// own show), while the arrow-or-nothing choice is made afresh on every set-cursor
// message.
class Cursor {
public:
    // One step up (show) or down (hide) of the show count.
    void show(bool visible);
    // The arrow, or no cursor at all.
    void setArrow(bool arrow);
    bool visible() const { return showCount_ >= 0 && arrow_; }

private:
    void apply();

    int showCount_ = 0;
    bool arrow_ = true;
};
