#include "platform/sound/soundfont_file.h"

#include "platform/sound/synthesiser_log.h"

#include <glib.h>

#include <mutex>

namespace {

// True on the thread while it reads a soundfont.
thread_local bool readingSoundfont = false;
GLogFunc previousHandler = nullptr;

// A file that is no soundfont goes on to FluidSynth's loader of DLS files, which logs
// its failed assertions on it through GLib as CRITICAL lines. GLib's messages logged
// by the reading thread meanwhile are dropped; those of every other thread go where they
// went before.
void dropReadersMessages(const gchar* domain, GLogLevelFlags level, const gchar* message,
                         gpointer data) {
    if (!readingSoundfont) previousHandler(domain, level, message, data);
}

// GLib's default handler is the process's: it is replaced while a font is read, and
// reads take this lock, so that two never replace it at once.
std::mutex handlerMutex;

} // namespace

int loadSoundfontFile(fluid_synth_t* synth, const std::string& path) {
    quietSynthesiser();
    std::lock_guard<std::mutex> lock(handlerMutex);
    previousHandler = g_log_set_default_handler(dropReadersMessages, nullptr);
    readingSoundfont = true;
    const int id = fluid_synth_sfload(synth, path.c_str(), 1);
    readingSoundfont = false;
    g_log_set_default_handler(previousHandler, nullptr);
    return id;
}
