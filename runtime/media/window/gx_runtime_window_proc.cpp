#include "media/window/gx_runtime.h"

#include "media/input/gx_input.h"
#include "platform/dialogs/message_box.h"

namespace {

// The scan code of Tab, which the window procedure itself looks at.
constexpr int tabScanCode = 0x0F;

// The engine's key code: the scan code, plus 128 for an extended key.
int keyCode(intptr_t keyParam) {
    return keyScanCode(keyParam) + (keyIsExtended(keyParam) ? 128 : 0);
}

} // namespace

Extent gxRuntime::clientExtent() const {
    Extent client;
    window_.clientSize(client.width, client.height);
    return client;
}

Extent gxRuntime::graphicsExtent() const {
    return graphics_ ? Extent{graphics_->getWidth(), graphics_->getHeight()} : Extent{};
}

void gxRuntime::defaultWindowProc(const WindowMessage& message) {
    if (message.id == setCursorMessage) cursor_.setArrow(true);
}

void gxRuntime::windowProc(const WindowMessage& message) {
    if (busy_) {
        defaultWindowProc(message);
        return;
    }
    const bool fullScreen = graphicsMode_ == fullScreenMode;
    switch (message.id) {
    case activateMessage:
        if (fullScreen) {
            if (!suspended_ && !message.wParam) suspend();
        } else if (input_) {
            input_->reset();
        }
        return;
    case activateAppMessage:
        if (!fullScreen) return;
        if (message.wParam && suspended_)
            resumeFullScreen();
        else if (!message.wParam && !suspended_)
            suspend();
        return;
    case paintMessage: paint(); return;
    case closeMessage: onClose(); return;
    case setCursorMessage: onSetCursor(message); return;
    case sysKeyUpMessage:
        // Alt-Tab suspends in full screen. The release still goes on to the input, as
        // Alt-Escape's does: where no window manager takes those keys the window keeps its
        // focus, and nothing else would tell the input that the key is up.
        if (fullScreen && !suspended_ && keyScanCode(message.lParam) == tabScanCode) suspend();
        break;
    default: break;
    }
    handleInput(message);
}

void gxRuntime::onClose() {
    if (!closePrompt_.empty() &&
        showMessageBox(appTitle_.c_str(), closePrompt_.c_str(), MessageBoxStyle::WarningOkCancel) !=
            MessageBoxAnswer::Ok)
        return;
    postMessage(endRequest);
}

void gxRuntime::onSetCursor(const WindowMessage& message) {
    if (graphicsMode_ == fullScreenMode) {
        cursor_.setArrow(false);
        return;
    }
    const Extent client = clientExtent();
    const bool inside = message.wParam >= 0 && message.wParam < client.width &&
                        message.lParam >= 0 && message.lParam < client.height;
    if (!pointerVisible_ && inside) {
        cursor_.setArrow(false);
        return;
    }
    defaultWindowProc(message);
}

void gxRuntime::handleInput(const WindowMessage& message) {
    if (!input_ || suspended_) {
        defaultWindowProc(message);
        return;
    }
    if (graphicsMode_ == fullScreenMode && useDirectInput_) {
        useDirectInput_ = input_->acquire();
        defaultWindowProc(message);
        return;
    }
    switch (message.id) {
    case keyDownMessage:
    case sysKeyDownMessage:
        if (keyIsRepeat(message.lParam)) return;
        if (const int code = keyCode(message.lParam)) input_->wm_keyDown(code, int(message.wParam));
        return;
    case keyUpMessage:
    case sysKeyUpMessage:
        if (const int code = keyCode(message.lParam)) input_->wm_keyUp(code);
        return;
    case mouseMoveMessage: onMouseMove(int(message.wParam), int(message.lParam)); return;
    case mouseButtonDownMessage:
        input_->wm_mouseDown(int(message.wParam));
        window_.capturePointer(true);
        return;
    case mouseButtonUpMessage:
        input_->wm_mouseUp(int(message.wParam));
        if (!message.lParam) window_.capturePointer(false);
        return;
    case mouseWheelMessage: input_->wm_mouseWheel(int(message.wParam)); return;
    default: defaultWindowProc(message); return;
    }
}

// Full screen stretches the buffer over the desktop as the scaled windowed mode
// stretches it over the client area, so both map the pointer the same way.
void gxRuntime::onMouseMove(int x, int y) {
    if (!graphics_) return;
    if (graphicsMode_ == windowedScaledMode || graphicsMode_ == fullScreenMode)
        clientToGraphics(x, y, clientExtent(), graphicsExtent());
    clampToGraphics(x, y, graphicsExtent());
    input_->wm_mouseMove(x, y);
}

void gxRuntime::setAppTitle(const std::string& title, const std::string& closePrompt) {
    appTitle_ = title;
    closePrompt_ = closePrompt;
    window_.setTitle(title);
}

void gxRuntime::showPointer(bool visible) {
    if (visible == pointerVisible_) return;
    pointerVisible_ = visible;
    if (graphicsMode_ == fullScreenMode) return;
    int x = 0, y = 0;
    window_.pointerPosition(x, y);
    messages_.post(WindowMessage{setCursorMessage, x, y});
}

void gxRuntime::moveMouse(int x, int y) {
    switch (graphicsMode_) {
    case windowedScaledMode:
        graphicsToClient(x, y, clientExtent(), graphicsExtent());
        window_.warpPointer(x, y);
        break;
    case windowedMode: window_.warpPointer(x, y); break;
    case fullScreenMode:
        if (useDirectInput_) break;
        graphicsToClient(x, y, clientExtent(), graphicsExtent());
        window_.warpPointer(x, y);
        break;
    case noGraphicsMode: break;
    }
}

void gxRuntime::enableDirectInput(bool enable) {
    useDirectInput_ = enable;
    if (!input_) return;
    if (graphicsMode_ == fullScreenMode) {
        // Devices left acquired would read every key a second time beside the messages.
        if (enable)
            useDirectInput_ = input_->acquire();
        else
            input_->unacquire();
    }
    input_->reset();
}
