/*
 * Wraps a libopenmpt module as a stereo feed. open() parses the bytes once and gives null if
 * libopenmpt cannot, read() renders interleaved 16-bit frames at the fixed rate, and rewind()
 * seeks back to zero seconds.
 */
#include "platform/sound/module_feed.h"

#include <libopenmpt/libopenmpt.h>

std::unique_ptr<ModuleFeed> ModuleFeed::open(const std::vector<uint8_t>& bytes, int rate) {
    openmpt_module* module = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, nullptr, nullptr, nullptr);
    if (!module) return nullptr;
    return std::unique_ptr<ModuleFeed>(new ModuleFeed(module, rate));
}

ModuleFeed::~ModuleFeed() { openmpt_module_destroy(module_); }

int ModuleFeed::read(int16_t* samples, int frames) {
    // libopenmpt returns the frames it rendered, fewer than asked or 0 once the module has ended.
    return static_cast<int>(openmpt_module_read_interleaved_stereo(
        module_, rate_, static_cast<size_t>(frames), samples));
}

bool ModuleFeed::rewind() {
    openmpt_module_set_position_seconds(module_, 0);
    return true;
}
