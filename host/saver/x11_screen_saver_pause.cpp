#include "saver/x11_screen_saver_pause.h"

#include "saver/x11_errors_ignored.h"
#include "saver/x11_screen_saver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <climits>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// On the root window: the setting to put back, then the holder windows of the runs that keep
// the screensaver off. On each holder window: the process id of its run, which marks it as a
// holder (a window id that the server hands out again later carries no such mark).
constexpr const char* kRunsProperty = "_KALEIDON_SCREENSAVER_RUNS";
constexpr unsigned long kSettingFields = 4;

struct Runs {
    std::optional<ScreenSaverSetting> setting;
    std::vector<Window> holders;
};

// Between the grab and its end no other client reads or writes the record.
class ServerGrab {
public:
    explicit ServerGrab(Display* display) : display_(display) { XGrabServer(display); }
    ~ServerGrab() {
        XUngrabServer(display_);
        XFlush(display_);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* display_;
};

// Empty where the window or the property is missing.
std::vector<long> readNumbers(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> numbers;
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX / 4, False, XA_INTEGER, &type,
                           &format, &count, &remaining, &data) == Success &&
        type == XA_INTEGER && format == 32) {
        // Xlib hands 32-bit items over as longs.
        const auto* items = reinterpret_cast<const long*>(data);
        numbers.assign(items, items + count);
    }
    if (data) XFree(data);
    return numbers;
}

void writeNumbers(Display* display, Window window, Atom property,
                  const std::vector<long>& numbers) {
    XChangeProperty(display, window, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(numbers.data()),
                    static_cast<int>(numbers.size()));
}

bool isHolder(Display* display, Window window, Atom property) {
    return !readNumbers(display, window, property).empty();
}

// The record without the holders that are gone and without the one given.
Runs liveRuns(Display* display, Atom property, Window leaving) {
    const std::vector<long> numbers = readNumbers(display, DefaultRootWindow(display), property);
    Runs runs;
    if (numbers.size() < kSettingFields) return runs;
    runs.setting =
        ScreenSaverSetting{int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3])};
    for (std::size_t i = kSettingFields; i < numbers.size(); ++i) {
        const auto holder = static_cast<Window>(numbers[i]);
        if (holder != leaving && isHolder(display, holder, property))
            runs.holders.push_back(holder);
    }
    return runs;
}

// A record without holders has done its work.
void writeRuns(Display* display, Atom property, const Runs& runs) {
    const Window root = DefaultRootWindow(display);
    if (runs.holders.empty() || !runs.setting) {
        XDeleteProperty(display, root, property);
        return;
    }
    const ScreenSaverSetting& setting = *runs.setting;
    std::vector<long> numbers = {setting.timeout, setting.interval, setting.preferBlanking,
                                 setting.allowExposures};
    for (const Window holder : runs.holders) numbers.push_back(long(holder));
    writeNumbers(display, root, property, numbers);
}

Window makeHolder(Display* display, Atom property) {
    XSetWindowAttributes attributes{};
    const Window holder = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0,
                                        CopyFromParent, InputOnly, CopyFromParent, 0, &attributes);
    writeNumbers(display, holder, property, {long(::getpid())});
    return holder;
}

} // namespace

ScreenSaverPause::ScreenSaverPause() {
    if (!connection_) return;
    Display* display = connection_.display();
    const Atom property = XInternAtom(display, kRunsProperty, False);
    holder_ = makeHolder(display, property);
    const ErrorsIgnored errorsIgnored(display);
    const ServerGrab grab(display);
    // The server may have given this run's holder the id of a holder whose run has ended,
    // which then counts as this run alone.
    Runs runs = liveRuns(display, property, holder_);
    ScreenSaverSetting setting = readScreenSaver(display);
    // With no run left, a record whose screensaver is still off was left by a run that could
    // not put it back: the setting it holds is still the user's. Otherwise the user has set
    // the screensaver since, and that setting is the one to keep.
    if (runs.holders.empty() && (!runs.setting || setting.timeout != 0)) runs.setting = setting;
    runs.holders.push_back(holder_);
    writeRuns(display, property, runs);
    setting.timeout = 0;
    writeScreenSaver(display, setting);
}

ScreenSaverPause::~ScreenSaverPause() {
    if (!connection_) return;
    Display* display = connection_.display();
    const Atom property = XInternAtom(display, kRunsProperty, False);
    {
        const ErrorsIgnored errorsIgnored(display);
        const ServerGrab grab(display);
        const Runs runs = liveRuns(display, property, holder_);
        if (runs.holders.empty() && runs.setting) writeScreenSaver(display, *runs.setting);
        writeRuns(display, property, runs);
    }
    XDestroyWindow(display, holder_);
    XSync(display, False);
}
