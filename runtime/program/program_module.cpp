/*
 * Reads and writes the byte form of a program module. ModuleReader walks the buffer with one
 * cursor; each read checks the bytes left before it advances, and it fails instead of reading past
 * the end. readTable uses it to load one counted table and rejects any entry whose offset leaves
 * too little room in the code block. writeProgramModule emits the same layout with appendWord and
 * appendTable, in the order that readProgramModule reads it.
 */
#include "program/program_module.h"

#include <cstring>

namespace {

class ModuleReader {
public:
    ModuleReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool readWord(uint32_t& out) {
        // Comparing against the remainder rather than at_ + 4 cannot overflow, and at_ never
        // passes size_.
        if (size_ - at_ < 4) return false;
        // Assembled low byte first, whatever the host's byte order.
        out = uint32_t(data_[at_]) | uint32_t(data_[at_ + 1]) << 8 |
              uint32_t(data_[at_ + 2]) << 16 | uint32_t(data_[at_ + 3]) << 24;
        at_ += 4;
        return true;
    }

    bool readBytes(size_t count, std::vector<uint8_t>& out) {
        if (size_ - at_ < count) return false;
        out.assign(data_ + at_, data_ + at_ + count);
        at_ += count;
        return true;
    }

    bool readEntry(ModuleEntry& out) {
        // A name runs to the next zero byte; with none in the remaining bytes, the entry is
        // malformed.
        const void* end = std::memchr(data_ + at_, 0, size_ - at_);
        if (!end) return false;
        const size_t length = static_cast<const uint8_t*>(end) - (data_ + at_);
        out.name.assign(reinterpret_cast<const char*>(data_ + at_), length);
        // Steps past the name and its terminator; the offset word follows directly.
        at_ += length + 1;
        return readWord(out.offset);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool readTable(ModuleReader& reader, std::vector<ModuleEntry>& table, uint32_t codeSize,
               uint32_t fieldSize) {
    uint32_t word;
    if (!reader.readWord(word)) return false;
    // Read as signed: a word of 0xFFFFFFFF is -1, and the loop runs no times.
    const int32_t count = static_cast<int32_t>(word);
    for (int32_t i = 0; i < count; ++i) {
        ModuleEntry entry;
        if (!reader.readEntry(entry)) return false;
        // With codeSize 10 and fieldSize 4, offsets 0 to 6 pass, while 7 leaves only 3 bytes and
        // fails. The first test keeps the subtraction from wrapping.
        if (entry.offset >= codeSize || codeSize - entry.offset < fieldSize) return false;
        table.push_back(std::move(entry));
    }
    return true;
}

void appendWord(std::vector<uint8_t>& out, uint32_t word) {
    // Lowest byte first, matching readWord.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(word >> shift));
}

void appendTable(std::vector<uint8_t>& out, const std::vector<ModuleEntry>& table) {
    appendWord(out, static_cast<uint32_t>(table.size()));
    for (const ModuleEntry& entry : table) {
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(0);
        appendWord(out, entry.offset);
    }
}

} // namespace

std::optional<ProgramModule> readProgramModule(const uint8_t* data, size_t size) {
    ModuleReader reader(data, size);
    ProgramModule module;
    uint32_t codeSize;
    if (!reader.readWord(codeSize) || !reader.readBytes(codeSize, module.code)) return std::nullopt;
    // A symbol needs one byte of code at its offset; a fixup field needs four.
    if (!readTable(reader, module.symbols, codeSize, 1) ||
        !readTable(reader, module.relativeFixups, codeSize, 4) ||
        !readTable(reader, module.absoluteFixups, codeSize, 4))
        return std::nullopt;
    return module;
}

std::vector<uint8_t> writeProgramModule(const ProgramModule& module) {
    std::vector<uint8_t> out;
    appendWord(out, static_cast<uint32_t>(module.code.size()));
    out.insert(out.end(), module.code.begin(), module.code.end());
    appendTable(out, module.symbols);
    appendTable(out, module.relativeFixups);
    appendTable(out, module.absoluteFixups);
    return out;
}
