#include "platform/sound/soundfont_file.h"

#include "platform/sound/synthesiser_log.h"

#include <glib.h>

#include <mutex>

namespace {

// True on the thread while it reads a soundfont.
thread_local bool readingSoundfont = false;

// A file that is no soundfont goes on to FluidSynth's loader of DLS files, which logs
// its failed assertions on it through GLib as CRITICAL lines. GLib's messages logged by a
// thread while it reads are dropped; every other one goes to GLib's own handler, as it
// would without this one. (A handler set before this one could not be handed on to, as
// GLib gives back no data with it; the engine sets none.)
void dropReadersMessages(const gchar* domain, GLogLevelFlags level, const gchar* message,
                         gpointer data) {
    if (!readingSoundfont) g_log_default_handler(domain, level, message, data);
}

// GLib's default handler is the process's: this one is set before the first read and never
// taken back, so that no read undoes a handler set meanwhile and no message ever finds a
// handler half set.
void filterReadersMessages() {
    static std::once_flag once;
    std::call_once(once, [] { g_log_set_default_handler(dropReadersMessages, nullptr); });
}

} // namespace

int loadSoundfontFile(fluid_synth_t* synth, const std::string& path) {
    quietSynthesiser();
    filterReadersMessages();
    readingSoundfont = true;
    const int id = fluid_synth_sfload(synth, path.c_str(), 1);
    readingSoundfont = false;
    return id;
}
