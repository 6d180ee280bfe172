/*
 * Runs scripted test programs of the graphics module through runModuleFile and compares what a
 * ScriptedDebugger records with expected sequences of log, stop, error and info lines. Some tests
 * use the debugger's onLog callback to take a snapshot of the window's mode, client size and
 * desktop depth at the moment a given line is logged. Others swap global hooks for a single run:
 * the graphics mode hooks, the 3D module's create and destroy, and the message box hook. They
 * reset those hooks after the run so later tests see the defaults. The last test checks the order
 * of the command signatures the module registers.
 */
#include "core/boundary/command_registry.h"
#include "media/graphics/graphics_module.h"
#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "program/runtime_modules.h"
#include "program_runner.h"
#include "scripted_debugger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// EXPECT_TRUE marks a failed run but still returns the events recorded so far, so the caller's
// comparison also reports what went wrong.
std::vector<std::string> run(const char* program, ScriptedDebugger& debugger) {
    EXPECT_TRUE(runModuleFile(testProgramModule(program), "", &debugger));
    return debugger.events;
}

std::string logged(const std::string& name, long long value) {
    // The value is cast to int32_t so that an ARGB value is written in the signed 32-bit form the
    // program logs, for example 0xFF000000 becomes -16777216.
    return "log " + name + " " + std::to_string(int32_t(value));
}

// The state of the window when the program logs a line.
struct WindowState {
    // noGraphicsMode marks a snapshot that was never taken; the start-up test relies on this to
    // keep only its first capture.
    GraphicsMode mode = noGraphicsMode;
    int clientWidth = 0;
    int clientHeight = 0;
    int desktopDepth = 0;
};

// This reads the current gxRuntime, so it only makes sense while a program runs, that is, from
// inside a debugger callback.
WindowState windowState() {
    gxRuntime* runtime = gxRuntime::current();
    WindowState state;
    state.mode = runtime->graphicsMode();
    runtime->window().clientSize(state.clientWidth, state.clientHeight);
    state.desktopDepth = runtime->desktop().format.depth;
    return state;
}

TEST(GraphicsModule, StartsInA400By300WindowWithWhiteOnBlackOnTheFrontBuffer) {
    ScriptedDebugger debugger;
    WindowState atStart;
    debugger.onLog = [&atStart](const std::string& text) {
        // "width 400" is logged both at start-up and after EndGraphics; once the first snapshot
        // sets the mode, the second log no longer overwrites it.
        if (text == "width 400" && atStart.mode == noGraphicsMode) atStart = windowState();
    };
    const std::vector<std::string> events = run("startup", debugger);
    EXPECT_EQ(atStart.mode, windowedMode);
    EXPECT_EQ(atStart.clientWidth, 400);
    EXPECT_EQ(atStart.clientHeight, 300);
    // The depth line depends on the host desktop, so it is built from the captured depth rather
    // than fixed; "cleared" expects opaque black.
    EXPECT_THAT(events,
                ElementsAre("log width 400", "log height 300",
                            logged("depth", atStart.desktopDepth), "log current is front 1",
                            "log front is back 0", "log red 255", "log green 255", "log blue 255",
                            logged("cleared", 0xFF000000), "log font height 1", "log memory 1",
                            "log same front after EndGraphics 1", "log width 400", "stop",
                            "info Program has ended"));
}

TEST(GraphicsModule, ListsTheDriverAndItsModes) {
    ScriptedDebugger debugger;
    std::vector<std::string> events = run("mode_queries", debugger);
    // The dummy display's desktop is one of the fixed sizes.
    std::vector<std::string> modes, modes3D;
    // This builds 3 sizes times 3 depths, which gives 9 modes; depth 24 has no 3D, so only 6 of
    // them also go in the 3D list. Each mode contributes a width, height, depth and 3d line.
    for (auto [width, height] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) {
        for (int depth : {16, 24, 32}) {
            const bool has3D = depth != 24;
            for (std::vector<std::string>* list : {&modes, &modes3D}) {
                if (list == &modes3D && !has3D) continue;
                list->insert(list->end(), {logged("width", width), logged("height", height),
                                           logged("depth", depth), logged("3d", has3D)});
            }
        }
    }
    std::vector<std::string> expected = {"log drivers 1", events.at(1), "log driver 3d 1",
                                         "log windowed 3d 1", "log modes 9"};
    expected.insert(expected.end(), modes.begin(), modes.end());
    expected.insert(expected.end(),
                    {"log 640x480x16 1", "log 641x480x16 0", "log 640x480x8 0", "log 3d modes 6"});
    expected.insert(expected.end(), modes3D.begin(), modes3D.end());
    // The program ends by asking for an illegal mode index, so the run stops with an error instead
    // of ending normally.
    expected.insert(expected.end(), {"log 3d 640x480x24 0", "log 3d 640x480x32 1", "stop",
                                     "error Illegal graphics mode index"});
    EXPECT_THAT(events, ElementsAreArray(expected));
    EXPECT_GT(events.at(1).size(), std::string("log ").size()) << "the driver has a name";
}

TEST(GraphicsModule, SwitchesBetweenWindowedScaledAndFullScreenModes) {
    ScriptedDebugger debugger;
    std::map<std::string, WindowState> states;
    const std::set<std::string> labels = {"scaled",         "windowed",       "full screen",
                                          "full screen 24", "full screen 3d", "default 3d",
                                          "default",        "ended"};
    // Only exact label lines trigger a snapshot, keyed by label; any label that is never logged
    // reads later as a default-constructed state.
    debugger.onLog = [&states, &labels](const std::string& text) {
        if (labels.count(text)) states[text] = windowState();
    };
    const std::vector<std::string> events = run("mode_switch", debugger);
    // Windowed modes report the desktop's depth, taken here from the "scaled" snapshot because it
    // differs from host to host.
    const int desktop = states["scaled"].desktopDepth;
    // Each label expands to six lines, and "on back" is always the inverse of "on front".
    auto report = [](const char* label, int width, int height, int depth, bool onFront) {
        return std::vector<std::string>{std::string("log ") + label, logged("width", width),
                                        logged("height", height),    logged("depth", depth),
                                        logged("on front", onFront), logged("on back", !onFront)};
    };
    std::vector<std::string> expected;
    for (const auto& part :
         {report("scaled", 640, 480, desktop, true), report("windowed", 640, 480, desktop, true),
          report("full screen", 800, 600, 16, true), report("full screen 24", 800, 600, 24, true),
          report("full screen 3d", 640, 480, 32, false),
          report("default 3d", 640, 480, desktop, false),
          report("default", 320, 200, desktop, true), report("ended", 400, 300, desktop, true)})
        expected.insert(expected.end(), part.begin(), part.end());
    expected.insert(expected.end(), {"stop", "info Program has ended"});
    EXPECT_THAT(events, ElementsAreArray(expected));

    struct Expected {
        const char* label;
        GraphicsMode mode;
        int clientWidth, clientHeight;
    };
    // "full screen 24" has no entry here, so only its log lines are checked.
    const Expected windows[] = {
        {"scaled", windowedScaledMode, 400, 300}, // the client size after start-up, kept
        {"windowed", windowedMode, 640, 480},
        {"full screen", fullScreenMode, 0, 0},
        {"full screen 3d", fullScreenMode, 0, 0},
        {"default 3d", windowedMode, 640, 480}, // under a debugger, on a 32-bit desktop
        {"default", windowedMode, 320, 200},
        {"ended", windowedMode, 400, 300},
    };
    for (const Expected& w : windows) {
        const WindowState& state = states[w.label];
        EXPECT_EQ(state.mode, w.mode) << w.label;
        // A full-screen window's client size is not compared; only its mode is checked.
        if (w.mode == fullScreenMode) continue;
        EXPECT_EQ(state.clientWidth, w.clientWidth) << w.label;
        EXPECT_EQ(state.clientHeight, w.clientHeight) << w.label;
    }
}

// Kind selects the mask that quantized applies; Plain values such as flags pass through untouched.
enum class Kind { Argb, Red, Green, Blue, Plain };

// What a 16-bit buffer keeps of a value: 5 bits of red and blue, 6 of green.
long long quantized(Kind kind, long long value) {
    switch (kind) {
    // This keeps alpha and the top 5, 6 and 5 bits of red, green and blue. For example, 0xFFFFFF00
    // becomes 0xFFF8FC00, while 0xFF808080 is unchanged.
    case Kind::Argb: return value & 0xFFF8FCF8;
    case Kind::Red:
    // For example, a red of 12 becomes 12 & 0xF8 = 8 and a blue of 56 stays 56; a green of 34
    // becomes 34 & 0xFC = 32.
    case Kind::Blue: return value & 0xF8;
    case Kind::Green: return value & 0xFC;
    default: return value;
    }
}

// The program must log exactly these names in this order; sixteenBits switches every expected
// value to what a 16-bit buffer keeps.
void expectDrawing(const char* program, bool sixteenBits) {
    constexpr long long yellow = 0xFFFFFF00, blue = 0xFF0000FF;
    struct Result {
        const char* name;
        Kind kind;
        long long value;
    };
    // The table expects a red of 256 to read back as 0, not 255.
    const Result results[] = {
        {"255,0,0 red", Kind::Red, 255},
        {"255,0,0 green", Kind::Green, 0},
        {"255,0,0 blue", Kind::Blue, 0},
        {"256,0,0 red", Kind::Red, 0},
        {"256,0,0 green", Kind::Green, 0},
        {"12,34,56 red", Kind::Red, 12},
        {"12,34,56 green", Kind::Green, 34},
        {"12,34,56 blue", Kind::Blue, 56},
        {"cleared", Kind::Argb, blue},
        {"written", Kind::Argb, 0xFF00FF00},
        {"written to back", Kind::Argb, 0xFFFF00FF},
        {"written fast", Kind::Argb, 0xFF808080},
        {"copied", Kind::Argb, 0xFF808080},
        {"copied fast", Kind::Argb, 0xFF00FF00},
        {"plotted at the origin", Kind::Argb, yellow},
        {"inside the viewport", Kind::Argb, yellow},
        {"outside the viewport", Kind::Argb, 0xFF000000},
        {"origin reset", Kind::Argb, yellow},
        {"cut by the viewport", Kind::Argb, blue},
        {"colour kept", Kind::Green, 255},
        {"outline edge", Kind::Argb, yellow},
        {"outline inside", Kind::Argb, blue},
        {"on the line", Kind::Argb, yellow},
        {"beside the line", Kind::Argb, blue},
        {"oval centre", Kind::Argb, yellow},
        {"oval corner", Kind::Argb, blue},
        {"got red", Kind::Red, 255},
        {"got blue", Kind::Blue, 0},
        {"copied rectangle", Kind::Argb, yellow},
        {"current is back", Kind::Plain, 1},
    };
    std::vector<std::string> expected;
    for (const Result& r : results)
        expected.push_back(logged(r.name, sixteenBits ? quantized(r.kind, r.value) : r.value));
    expected.insert(expected.end(), {"stop", "info Program has ended"});
    ScriptedDebugger debugger;
    EXPECT_THAT(run(program, debugger), ElementsAreArray(expected));
}

TEST(GraphicsModule, DrawsOn32BitBuffers) { expectDrawing("drawing_32", false); }

TEST(GraphicsModule, DrawsOn16BitBuffersInTheirOwnPrecision) { expectDrawing("drawing_16", true); }

TEST(GraphicsModule, GammaRampsOfAWindowedMode) {
    ScriptedDebugger debugger;
    EXPECT_THAT(run("gamma", debugger),
                ElementsAre("log not identity 0", "log red 10 255", "log green 10 through 266 100",
                            "log blue 0 1", "stop", "info Program has ended"));
}

TEST(GraphicsModule, FontsMeasureAndCentreTextAndFreeingTheCurrentOneFallsBack) {
    ScriptedDebugger debugger;
    EXPECT_THAT(run("fonts", debugger),
                ElementsAre("log default has a width 1", "log empty width 0", "log widths add up 1",
                            "log string height is font height 1", "log centred text inked 1",
                            "log centred text differs 0", "log loaded 1", "log larger 1",
                            "log kept by a new buffer 1", "log default again 1", "stop",
                            "error Font does not exist"));
}

TEST(GraphicsModule, RaisesItsRuntimeErrors) {
    // Each program logs "before" and then triggers one runtime error, so the expected events are
    // that line, a stop and the error message.
    const std::pair<const char*, const char*> cases[] = {
        {"illegal_graphics_mode", "Illegal Graphics mode"},
        {"illegal_graphics3d_mode", "Illegal Graphics3D mode"},
        {"depth_not_offered", "Unable to set graphics mode"},
        {"size_not_offered", "Unable to set graphics mode"},
        {"empty_window", "Unable to set graphics mode"},
        {"unknown_buffer", "Buffer does not exist"},
        {"unknown_source_buffer", "Buffer does not exist"},
        {"unknown_destination_buffer", "Buffer does not exist"},
        {"unknown_pixel_buffer", "Buffer does not exist"},
        {"driver_index", "Illegal graphics driver index"},
        {"zero_driver_index", "Illegal graphics driver index"},
    };
    for (const auto& [program, message] : cases) {
        // Each case gets a fresh debugger so events do not carry over from one program to the
        // next.
        ScriptedDebugger debugger;
        EXPECT_THAT(run(program, debugger),
                    ElementsAre("log before", "stop", std::string("error ") + message))
            << program;
    }
}

// This vector is at namespace scope so the captureless hook lambdas below can append to it.
std::vector<std::string> steps;

// The 3D module hands its own steps down when it starts: it stands aside for the run.
RuntimeModule& ember3dModule() {
    // This is a linear search of the module table by name; a missing module aborts at once instead
    // of failing later on a bad reference.
    RuntimeModule* modules = runtimeModules();
    for (int i = 0; i < runtimeModuleCount; ++i)
        if (std::string(modules[i].name) == "ember3d") return modules[i];
    std::abort();
}

TEST(GraphicsModule, EveryModeChangeClosesTheWorldAndFreesTheImagesFirst) {
    steps.clear();
    RuntimeModule& ember3d = ember3dModule();
    // The module is copied by value so the real create and destroy can be put back after the run.
    const RuntimeModule kept = ember3d;
    // With both set to returnTrue, the 3D module does nothing of its own during the run, leaving
    // only the hook calls observable.
    ember3d.create = ember3d.destroy = returnTrue;
    graphicsModeHooks.freeImages = [] { steps.push_back("free images"); };
    graphicsModeHooks.closeWorld3D = [] { steps.push_back("close world"); };
    graphicsModeHooks.openWorld3D = [] {
        // This records whether gx_canvas was already set when the world opened, so the expected
        // "open world" shows the buffer exists by then.
        steps.push_back(gx_canvas == nullptr ? "open world without a buffer" : "open world");
    };
    ScriptedDebugger debugger;
    debugger.onLog = [](const std::string& text) { steps.push_back(text); };
    run("hooks", debugger);
    // The hooks are reset before the assertions so they do not leak into later tests.
    graphicsModeHooks = GraphicsModeHooks{};
    ember3d = kept;
    // Every mode change closes the world before freeing images; the world reopens only after the
    // "3d" step, and the last pair comes after "done".
    EXPECT_THAT(steps, ElementsAre("close world", "free images", "3d", "close world", "free images",
                                   "open world", "end", "close world", "free images", "done",
                                   "close world", "free images"));
}

std::vector<std::string> boxes;

TEST(GraphicsModule, WithoutADebuggerModeZeroIsFullScreenAndQueriesOutsideTheListReadZero) {
    boxes.clear();
    // This replaces the real dialog, records caption, text and whether the runtime was in full
    // screen at that moment, and answers Ok.
    setMessageBoxHook([](const char* caption, const char* text, MessageBoxStyle) {
        const bool fullScreen = gxRuntime::current()->graphicsMode() == fullScreenMode;
        boxes.push_back(std::string(caption) + "|" + text + (fullScreen ? "|full screen" : ""));
        return MessageBoxAnswer::Ok;
    });
    // A null debugger runs the program without one, so errors surface through the message box hook
    // instead of as recorded events.
    EXPECT_TRUE(runModuleFile(testProgramModule("without_debugger"), "", nullptr));
    setMessageBoxHook(nullptr);
    EXPECT_THAT(boxes, ElementsAre("Error!|beyond the list 0|full screen"));
}

std::vector<std::string> registered;

TEST(GraphicsModule, RegistersItsCommandsInOrder) {
    registered.clear();
    // The callback ignores the function pointer and keeps only the signature strings, defaults
    // included, in registration order.
    graphics_register([](const char* signature, const void*) { registered.push_back(signature); });
    EXPECT_THAT(
        registered,
        ElementsAre(
            "%CountGfxDrivers", "$GfxDriverName%driver", "SetGfxDriver%driver", "%CountGfxModes",
            "%GfxModeWidth%mode", "%GfxModeHeight%mode", "%GfxModeDepth%mode",
            "%GfxModeExists%width%height%depth", "%GfxDriver3D%driver", "%CountGfxModes3D",
            "%GfxMode3DExists%width%height%depth", "%GfxMode3D%mode", "%Windowed3D", "%TotalVidMem",
            "%AvailVidMem", "Graphics%width%height%depth=0%mode=0",
            "Graphics3D%width%height%depth=0%mode=0", "EndGraphics",
            "SetGamma%src_red%src_green%src_blue#dest_red#dest_green#dest_blue",
            "UpdateGamma%calibrate=0", "#GammaRed%red", "#GammaGreen%green", "#GammaBlue%blue",
            "%FrontBuffer", "%BackBuffer", "%ScanLine", "VWait%frames=1", "Flip%vwait=1",
            "%GraphicsWidth", "%GraphicsHeight", "%GraphicsDepth", "SetBuffer%buffer",
            "%GraphicsBuffer", "LockBuffer%buffer=0", "UnlockBuffer%buffer=0",
            "%ReadPixel%x%y%buffer=0", "WritePixel%x%y%argb%buffer=0",
            "%ReadPixelFast%x%y%buffer=0", "WritePixelFast%x%y%argb%buffer=0",
            "CopyPixel%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0",
            "CopyPixelFast%src_x%src_y%src_buffer%dest_x%dest_y%dest_buffer=0", "Origin%x%y",
            "Viewport%x%y%width%height", "Color%red%green%blue", "GetColor%x%y", "%ColorRed",
            "%ColorGreen", "%ColorBlue", "ClsColor%red%green%blue", "Cls", "Plot%x%y",
            "Rect%x%y%width%height%solid=1", "Oval%x%y%width%height%solid=1", "Line%x1%y1%x2%y2",
            "Text%x%y$text%centre_x=0%centre_y=0",
            "CopyRect%source_x%source_y%width%height%dest_x%dest_y%src_buffer=0%dest_buffer=0",
            "%LoadBuffer%buffer$bmpfile", "%SaveBuffer%buffer$bmpfile",
            "%LoadFont$fontname%height=12%bold=0%italic=0%underline=0", "FreeFont%font",
            "SetFont%font", "%FontWidth", "%FontHeight", "%StringWidth$string",
            "%StringHeight$string", "%OpenMovie$file", "%DrawMovie%movie%x=0%y=0%w=-1%h=-1",
            "%MovieWidth%movie", "%MovieHeight%movie", "%MoviePlaying%movie", "CloseMovie%movie",
            "%LoadImage$bmpfile", "%CopyImage%image", "%CreateImage%width%height%frames=1",
            "%LoadAnimImage$bmpfile%cellwidth%cellheight%first%count", "FreeImage%image",
            "%SaveImage%image$bmpfile%frame=0", "GrabImage%image%x%y%frame=0",
            "%ImageBuffer%image%frame=0", "DrawImage%image%x%y%frame=0",
            "DrawBlock%image%x%y%frame=0", "TileImage%image%x=0%y=0%frame=0",
            "TileBlock%image%x=0%y=0%frame=0",
            "DrawImageRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
            "DrawBlockRect%image%x%y%rect_x%rect_y%rect_width%rect_height%frame=0",
            "MaskImage%image%red%green%blue", "HandleImage%image%x%y", "MidHandle%image",
            "AutoMidHandle%enable", "%ImageWidth%image", "%ImageHeight%image",
            "%ImageXHandle%image", "%ImageYHandle%image", "ScaleImage%image#xscale#yscale",
            "ResizeImage%image#width#height", "RotateImage%image#angle", "TFormImage%image#a#b#c#d",
            "TFormFilter%enable", "%ImagesOverlap%image1%x1%y1%image2%x2%y2",
            "%ImagesCollide%image1%x1%y1%frame1%image2%x2%y2%frame2",
            "%RectsOverlap%x1%y1%width1%height1%x2%y2%width2%height2",
            "%ImageRectOverlap%image%x%y%rect_x%rect_y%rect_width%rect_height",
            "%ImageRectCollide%image%x%y%frame%rect_x%rect_y%rect_width%rect_height",
            "Write$string", "Print$string=\"\"", "$Input$prompt=\"\"", "Locate%x%y", "ShowPointer",
            "HidePointer"));
}

} // namespace
