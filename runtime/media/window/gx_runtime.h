#pragma once

#include "core/boundary/error_channel.h"
#include "media/window/gfx_driver.h"
#include "media/window/pointer_scaling.h"
#include "media/window/presented_graphics.h"
#include "platform/display/display_modes.h"
#include "platform/window/cursor.h"
#include "platform/window/message_queue.h"
#include "platform/window/periodic_timer.h"
#include "platform/window/runtime_window.h"

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Debugger;
class gxAudio;
class gxInput;
class gxTimer;

// The private messages of the runtime window.
enum PrivateMessage : int {
    suspendRequest = 1025,
    resumeRequest = 1026,
    endRequest = 1027,
    // The engine's own: the repaint timer of a graphics mode asks the main thread to show
    // what was drawn on the front buffer.
    repaintRequest = 1028,
};

enum GraphicsMode : int {
    noGraphicsMode = 0,
    windowedScaledMode = 1,
    windowedMode = 2,
    fullScreenMode = 3,
};

// Flags of gxRuntime::openGraphics.
enum GraphicsModeFlag : int {
    graphicsWindowed = 1,
    graphicsScaled = 2,
    graphics3D = 4,
};

// The single runtime window object of a run. It owns the program's window and its
// message pump, decides when the program is suspended, resumed or must end, is the
// channel through which every module reports errors and log lines to the debugger (the
// error channel, installed while the object is open), and owns the platform objects
// that the command modules open through it.
class gxRuntime final : public ErrorChannel {
public:
    // Null when one is open already. The instance is not used: the process is the
    // program's only instance.
    static gxRuntime* openRuntime(void* instance, const std::string& commandLine,
                                  Debugger* debugger);
    // Does nothing unless given the open object.
    static void closeRuntime(gxRuntime* runtime);
    static gxRuntime* current();

    // Pumps the window's messages; false once the run must end. While suspended it does
    // not return until the program is resumed or the end request arrives.
    bool keepRunning();
    // Pumps for the given time; false as soon as the run must end.
    bool delay(int milliseconds);
    void stop();
    void requestRun();
    // Posts a private message. Thread-safe.
    void postMessage(int id);

    // The debugger channel. Once the end request has been pumped there is no debugger:
    // reports and logs are then silent.
    void reportError(const char* message) override;
    void reportInfo(const char* message);
    void debugLog(const char* text) override;
    void debugStatement(int position, const char* file);
    void debugEnterFrame(void* frame, const void* environment, const char* function);
    void debugLeaveFrame();

    // Window services.
    void setAppTitle(const std::string& title, const std::string& closePrompt);
    void showPointer(bool visible);
    void moveMouse(int x, int y);
    void enableDirectInput(bool enable);

    // Display drivers and their modes; driver and mode numbers are 0-based. An unknown
    // driver or mode reads as an empty name, no modes and zero sizes.
    int countGfxDrivers() const;
    void gfxDriverInfo(int driver, std::string& name, bool& has3D) const;
    int countGfxModes(int driver) const;
    void gfxModeInfo(int driver, int mode, int& width, int& height, int& depth, bool& has3D) const;
    // Whether the first driver's 3D device renders at the desktop's depth.
    bool windowed3D() const;
    const DesktopDisplay& desktop() const { return desktop_; }

    // Opens a graphics mode (flags: graphicsWindowed, graphicsScaled, graphics3D) and
    // has the maker make its graphics object; null when one is open or the mode cannot
    // be had (the window then stays as it was). Windowed modes take the desktop's format
    // whatever the depth; full screen takes the depth asked for, or chooses one for
    // depth 0.
    PresentedGraphics* openGraphics(int width, int height, int depth, int driver, int flags,
                                    GraphicsMaker make);
    void closeGraphics(PresentedGraphics* graphics);
    GraphicsMode graphicsMode() const { return graphicsMode_; }
    // Presents the back buffer: windowed modes show the front canvas when it changed;
    // full screen exchanges the buffers and shows the new front one.
    void flip(bool vwait);
    // Shows the front buffer in the window as the mode shows it.
    void paint();

    // The platform objects; each open yields null when that object is open already, and
    // each close does nothing unless given the open object. The flags are not used.
    gxAudio* openAudio(int flags);
    void closeAudio(gxAudio* audio);
    gxInput* openInput(int flags);
    void closeInput(gxInput* input);

    // Timers. hertz must not be 0.
    gxTimer* createTimer(int hertz);
    // An unknown timer is ignored.
    void freeTimer(gxTimer* timer);
    bool timerExists(gxTimer* timer) const;

    // Starts a program or opens a document; false when nothing was started.
    bool execFile(const std::string& command);
    // A fact about the system or the engine's platform objects; the key in any case.
    std::string systemProperty(const std::string& name) const;

    std::string commandLine() const { return commandLine_; }

    PresentedGraphics* graphics() const { return graphics_; }
    gxInput* input() const { return input_; }
    RuntimeWindow& window() { return window_; }
    const RuntimeWindow& window() const { return window_; }
    const Cursor& cursor() const { return cursor_; }
    bool suspended() const { return suspended_; }

private:
    gxRuntime(const std::string& commandLine, Debugger* debugger);
    ~gxRuntime();

    bool nextMessage(WindowMessage& message);
    void handleMessage(const WindowMessage& message);
    void report(const char* message, bool serious);

    void suspend();
    void resumeWindowed();
    void resumeFullScreen();
    // Suspends; in full screen the screen goes back to the desktop as well.
    void suspendOrYield();

    // The window procedure and its parts.
    void windowProc(const WindowMessage& message);
    void defaultWindowProc(const WindowMessage& message);
    void onClose();
    void onSetCursor(const WindowMessage& message);
    void handleInput(const WindowMessage& message);
    void onMouseMove(int x, int y);

    Extent clientExtent() const;
    Extent graphicsExtent() const;

    // Graphics modes.
    PresentedGraphics* openWindowed(int width, int height, int flags, GraphicsMaker make);
    PresentedGraphics* openFullScreen(int width, int height, int depth, int flags,
                                      GraphicsMaker make);
    void flipFullScreen();
    void startRepaintTimer();
    // Shows the front buffer when it changed since it was last shown.
    void repaintIfChanged();

    std::string commandLine_;
    Debugger* debugger_;
    // The window before the queue: the queue's events come from it.
    RuntimeWindow window_;
    MessageQueue messages_;
    Cursor cursor_;
    // Read once the window system is up; the drivers from the desktop.
    DesktopDisplay desktop_;
    std::vector<GfxDriver> drivers_;
    const GfxDriver* currentDriver_ = nullptr;

    gxAudio* audio_ = nullptr;
    gxInput* input_ = nullptr;
    PresentedGraphics* graphics_ = nullptr;
    std::set<gxTimer*> timers_;

    WindowPlacement savedPlacement_;
    bool pointerVisible_ = true;
    std::string appTitle_;
    std::string closePrompt_;
    bool useDirectInput_ = false;

    GraphicsMode graphicsMode_ = noGraphicsMode;
    bool suspended_ = false;
    // A suspend, resume or mode switch is under way: the window procedure then leaves
    // every message to the default handling.
    bool busy_ = false;
    bool running_ = true;

    // The front canvas's modification count when it was last shown.
    int lastPainted_ = 0;
    // Set by the repaint timer's thread when it posts a repaint request, cleared by the
    // main thread when it takes it: one request waits at a time, however long the
    // program goes without pumping.
    std::atomic<bool> repaintPending_{false};
    // Last: it posts to the queue, and stops (with the mode) before the graphics object
    // goes.
    std::unique_ptr<PeriodicTimer> repaintTimer_;
};
