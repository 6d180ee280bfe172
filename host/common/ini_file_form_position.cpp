// The window-position helpers of cInifile: a form's place is kept in the current section.
#include "common/ini_file.h"

#include "common/positioned_form.h"

#include <algorithm>
#include <string>

namespace {

// Keeps a form this far inside the screen's edges.
constexpr long kScreenMargin = 4;

// What LoadFormPosition reads for a missing key: not a number, so the form's own value stays.
const std::string kMissingMarker = "FAIL";

// Moves [start, start + extent) inside [margin, screen - margin], shrinking it when it cannot fit.
void keepOnScreen(long& start, long& extent, long screen) {
    if (start < kScreenMargin) start = kScreenMargin;
    if (start + extent > screen - kScreenMargin) {
        start = screen - kScreenMargin - extent;
        if (start < kScreenMargin) start = kScreenMargin;
        if (start + extent > screen - kScreenMargin) extent = screen - start - kScreenMargin;
    }
}

} // namespace

void cInifile::SaveFormPosition(const PositionedForm& frmThis) {
    const std::string rememberedKey = key_;
    try {
        const WindowState state = frmThis.windowState();
        if (state != WindowState::Minimised) {
            Key("Maximised");
            Value(state == WindowState::Maximised ? "1" : "0");
            if (state == WindowState::Normal) {
                Key("Left");
                Value(std::to_string(frmThis.left()));
                Key("Top");
                Value(std::to_string(frmThis.top()));
                Key("Width");
                Value(std::to_string(frmThis.width()));
                Key("Height");
                Value(std::to_string(frmThis.height()));
            }
        }
    } catch (...) {
        lastReturnCode_ = 0;
    }
    Key(rememberedKey);
}

void cInifile::LoadFormPosition(PositionedForm& frmThis, long lMinWidth, long lMinHeight) {
    const std::string rememberedKey = key_;
    const std::string rememberedDefault = default_;
    try {
        Default(kMissingMarker);
        const auto stored = [this](const char* key, long current) -> long {
            Key(key);
            return CLngDefault(Value(), static_cast<std::int32_t>(current));
        };
        long left = stored("Left", frmThis.left());
        long top = stored("Top", frmThis.top());
        long width = std::max(stored("Width", frmThis.width()), lMinWidth);
        long height = std::max(stored("Height", frmThis.height()), lMinHeight);

        keepOnScreen(left, width, frmThis.screenWidth());
        keepOnScreen(top, height, frmThis.screenHeight());
        if (width >= lMinWidth && height >= lMinHeight) frmThis.move(left, top, width, height);

        Key("Maximised");
        if (CLngDefault(Value(), 0) != 0) frmThis.setWindowState(WindowState::Maximised);
    } catch (...) {
        lastReturnCode_ = 0;
    }
    Key(rememberedKey);
    Default(rememberedDefault);
}
