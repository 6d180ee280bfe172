#pragma once

#include <memory>
#include <string>

class PixelSurface;
class XWindowFrames;
struct GammaRamp;
struct SDL_Surface;
struct SDL_Window;
struct SurfaceRect;

// Where a window is and how it looks, kept while the window is full screen so that it
// can return as it was.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool resizable = false;
};

// The program's one window. It starts hidden, with no size and a blank caption; a
// graphics mode shows it windowed or full screen.
class RuntimeWindow {
public:
    RuntimeWindow();
    ~RuntimeWindow();
    RuntimeWindow(const RuntimeWindow&) = delete;
    RuntimeWindow& operator=(const RuntimeWindow&) = delete;

    void setTitle(const std::string& title);
    std::string title() const;

    // Shows the window with a client area of the given size, centred on the screen (its
    // top edge kept on the screen); a resizable window has a sizing border.
    void showWindowed(int clientWidth, int clientHeight, bool resizable);
    // Covers the whole screen without a frame.
    void showFullScreen();
    WindowPlacement placement() const;
    void restorePlacement(const WindowPlacement& placement);

    void clientSize(int& width, int& height) const;
    bool fullScreen() const;

    // Gives the screen back to the desktop (the window is minimised and loses the focus).
    void yieldToDesktop();
    // Restores the window and brings it to the front.
    void bringToFront();

    // Shows a surface in the client area: the source rectangle at the client's top-left
    // corner, or stretched over the whole client area. False when nothing was shown.
    bool present(PixelSurface& surface, const SurfaceRect& source, bool stretch);

    // The display's gamma ramps, where the display lets the window change them: false
    // (and nothing read) where it does not.
    bool readGammaRamp(GammaRamp& ramp);
    // False where the display takes no gamma ramps.
    bool writeGammaRamp(const GammaRamp& ramp);

    // The window's X window id, or 0 where it has none.
    unsigned long nativeId() const;

    // The pointer in client coordinates: where it is, and moving it.
    void pointerPosition(int& x, int& y) const;
    void warpPointer(int x, int y);
    // A captured pointer keeps reporting to this window outside its client area.
    void capturePointer(bool capture);
    bool pointerCaptured() const { return captured_; }

private:
    SDL_Window* window_ = nullptr;
    // Where SDL has no window surface for the window's visual, or one whose palette the
    // window never gets, frames reach the window through X images.
    std::unique_ptr<XWindowFrames> xFrames_;
    // Frames of another format than the screen's are converted here before stretching.
    SDL_Surface* staging_ = nullptr;
    // The view of the last frame's pixels that the window was given.
    SDL_Surface* view_ = nullptr;
    bool captured_ = false;
};
