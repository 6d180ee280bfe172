#include "platform/window/runtime_window.h"

#include "platform/input/key_composer.h"
#include "platform/input/server_keymap.h"
#include "platform/window/display_loss.h"
#include "platform/window/video_start.h"
#include "platform/window/window_visual.h"
#include "platform/window/x_window_frames.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

RuntimeWindow::RuntimeWindow() {
    // Closing the window is left to the window procedure.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Frames reach the window through a software framebuffer: SDL's accelerated one
    // would open a GL context beside the 3D device's own (the two crash together), and
    // presenting through it is much slower.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    startVideo();
    // The keys' compose table takes a while to build (seconds, for a large file of the
    // user's): it is built beside the program from now on, so that no key waits for it.
    if (windowServerKeymap()) serverKeyComposer();
    chooseWindowVisual();
    window_ = SDL_CreateWindow(" ", 0, 0, 0, 0, SDL_WINDOW_HIDDEN);
    noteEngineWindow(nativeId());
}

RuntimeWindow::~RuntimeWindow() {
    noteEngineWindow(0);
    if (captured_) SDL_CaptureMouse(SDL_FALSE);
    xFrames_.reset();
    SDL_FreeSurface(staging_);
    SDL_FreeSurface(view_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RuntimeWindow::setTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

std::string RuntimeWindow::title() const { return window_ ? SDL_GetWindowTitle(window_) : ""; }

void RuntimeWindow::showWindowed(int clientWidth, int clientHeight, bool resizable) {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window_, clientWidth, clientHeight);
    SDL_Rect screen{0, 0, clientWidth, clientHeight};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen);
    const int left = screen.x + (screen.w - clientWidth) / 2;
    const int top = screen.y + std::max(0, (screen.h - clientHeight) / 2);
    SDL_SetWindowPosition(window_, left, top);
    SDL_ShowWindow(window_);
}

void RuntimeWindow::showFullScreen() {
    if (!window_) return;
    // Full screen is the window manager's to grant: where none runs, the window would keep
    // its size, so it covers the screen by itself first.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
    }
    SDL_ShowWindow(window_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowPlacement RuntimeWindow::placement() const {
    WindowPlacement placement;
    if (!window_) return placement;
    SDL_GetWindowPosition(window_, &placement.x, &placement.y);
    SDL_GetWindowSize(window_, &placement.clientWidth, &placement.clientHeight);
    const Uint32 flags = SDL_GetWindowFlags(window_);
    placement.visible = flags & SDL_WINDOW_SHOWN;
    placement.resizable = flags & SDL_WINDOW_RESIZABLE;
    return placement;
}

void RuntimeWindow::restorePlacement(const WindowPlacement& placement) {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowResizable(window_, placement.resizable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowSize(window_, placement.clientWidth, placement.clientHeight);
    SDL_SetWindowPosition(window_, placement.x, placement.y);
    if (placement.visible)
        SDL_ShowWindow(window_);
    else
        SDL_HideWindow(window_);
}

void RuntimeWindow::clientSize(int& width, int& height) const {
    width = height = 0;
    if (window_) SDL_GetWindowSize(window_, &width, &height);
}

bool RuntimeWindow::fullScreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void RuntimeWindow::yieldToDesktop() {
    if (window_) SDL_MinimizeWindow(window_);
}

void RuntimeWindow::bringToFront() {
    if (!window_) return;
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

unsigned long RuntimeWindow::nativeId() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window_ || !SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return info.info.x11.window;
#endif
    return 0;
}

void RuntimeWindow::pointerPosition(int& x, int& y) const {
    int windowX = 0, windowY = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (window_) SDL_GetWindowPosition(window_, &windowX, &windowY);
    x -= windowX;
    y -= windowY;
}

void RuntimeWindow::warpPointer(int x, int y) {
    if (window_) SDL_WarpMouseInWindow(window_, x, y);
}

void RuntimeWindow::capturePointer(bool capture) {
    if (capture == captured_) return;
    captured_ = capture;
    // Not every video driver can capture; the window then simply reports what it sees.
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}
