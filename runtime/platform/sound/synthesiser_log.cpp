/*
 * Silences FluidSynth's log at its five levels by setting no function for each, on the first call
 * only.
 */
#include "platform/sound/synthesiser_log.h"

#include <fluidsynth.h>

#include <mutex>

void quietSynthesiser() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}
