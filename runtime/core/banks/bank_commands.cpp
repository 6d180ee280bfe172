#include "core/banks/bank_commands.h"

#include "core/banks/eb_bank.h"
#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/object_handle.h"
#include "core/files/stream.h"
#include "core/userlibs/dll_calls.h"

#include <cstdint>
#include <cstring>
#include <set>

namespace {

// The banks the program holds, by address.
std::set<ebBank*> bankSet;

// Kept out of line: a bank command then inlines only the flag test, not the search.
__attribute__((noinline)) void checkBank(ebBank* bank) {
    if (!bankSet.count(bank)) raiseRuntimeError("ebBank does not exist");
}

ebBank* bankOf(int handle) {
    auto* bank = objectOfHandle<ebBank>(handle);
    if (debugFlag()) checkBank(bank);
    return bank;
}

// True when [offset, offset + width) lies inside the bank, refusing negative offsets and
// widths. A bank's size is never negative, so size - offset cannot overflow once offset
// is known to be 0 or more.
bool inRange(const ebBank* bank, int offset, int width) {
    return offset >= 0 && width >= 0 && width <= bank->size - offset;
}

// A bank for an access of width bytes at offset. With a debugger attached a range
// outside the bank is an error; without one, peeks and pokes are single memory accesses
// and the program must keep to the bank.
ebBank* bankFor(int handle, int offset, int width) {
    ebBank* bank = bankOf(handle);
    if (debugFlag() && !inRange(bank, offset, width)) raiseRuntimeError("Offset out of range");
    return bank;
}

// Block moves check their range always (a wrong count would run far beyond the bank);
// without a debugger a block outside the bank moves nothing. Inlined into each block
// move: a stream's small reads and writes of a bank would otherwise pay a call and a
// return for a few compares.
[[gnu::always_inline]] inline ebBank* bankForBlock(int handle, int offset, int count) {
    ebBank* bank = bankFor(handle, offset, count);
    return inRange(bank, offset, count) ? bank : nullptr;
}

// Banks hold their values little-endian, as the engine's processor does: a peek or poke
// of a fixed width is then one unaligned load or store.
uint32_t peek(int handle, int offset, int width) {
    uint32_t value = 0;
    std::memcpy(&value, bankFor(handle, offset, width)->data + offset, width);
    return value;
}

void poke(int handle, int offset, int width, uint32_t value) {
    std::memcpy(bankFor(handle, offset, width)->data + offset, &value, width);
}

int CreateBank(int size) {
    auto* bank = new ebBank(size);
    bankSet.insert(bank);
    return handleOf(bank);
}

void FreeBank(int handle) {
    auto* bank = objectOfHandle<ebBank>(handle);
    if (bankSet.erase(bank)) delete bank;
}

int BankSize(int bank) { return bankOf(bank)->size; }
void ResizeBank(int bank, int size) { bankOf(bank)->resize(size); }

void CopyBank(int sourceBank, int sourceOffset, int destinationBank, int destinationOffset,
              int count) {
    ebBank* source = bankForBlock(sourceBank, sourceOffset, count);
    ebBank* destination = bankForBlock(destinationBank, destinationOffset, count);
    if (source && destination)
        std::memmove(destination->data + destinationOffset, source->data + sourceOffset, count);
}

int PeekByte(int bank, int offset) { return peek(bank, offset, 1); }
int PeekShort(int bank, int offset) { return peek(bank, offset, 2); }
int PeekInt(int bank, int offset) { return peek(bank, offset, 4); }

float PeekFloat(int bank, int offset) {
    const uint32_t bits = peek(bank, offset, 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PokeByte(int bank, int offset, int value) { poke(bank, offset, 1, value); }
void PokeShort(int bank, int offset, int value) { poke(bank, offset, 2, value); }
void PokeInt(int bank, int offset, int value) { poke(bank, offset, 4, value); }

void PokeFloat(int bank, int offset, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    poke(bank, offset, 4, bits);
}

Stream* streamFor(int handle) {
    if (debugFlag()) checkStream(objectOfHandle<Stream>(handle));
    return objectOfHandle<Stream>(handle);
}

int ReadBytes(int bankHandle, int file, int offset, int count) {
    ebBank* bank = bankForBlock(bankHandle, offset, count);
    Stream* stream = streamFor(file);
    return bank && count > 0 ? stream->read(bank->data + offset, count) : 0;
}

int WriteBytes(int bankHandle, int file, int offset, int count) {
    ebBank* bank = bankForBlock(bankHandle, offset, count);
    Stream* stream = streamFor(file);
    return bank && count > 0 ? stream->write(bank->data + offset, count) : 0;
}

int CallDLL(RuntimeString* dllName, RuntimeString* functionName, int inBank, int outBank) {
    const std::string library = take(dllName);
    const std::string function = take(functionName);
    ebBank* in = inBank ? bankOf(inBank) : nullptr;
    ebBank* out = outBank ? bankOf(outBank) : nullptr;
    return callDLL(library, function, in ? in->data : nullptr, in ? in->size : 0,
                   out ? out->data : nullptr, out ? out->size : 0);
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%CreateBank%size=0", routine<CreateBank>},
    {"FreeBank%bank", routine<FreeBank>},
    {"%BankSize%bank", routine<BankSize>},
    {"ResizeBank%bank%size", routine<ResizeBank>},
    {"CopyBank%src_bank%src_offset%dest_bank%dest_offset%count", routine<CopyBank>},
    {"%PeekByte%bank%offset", routine<PeekByte>},
    {"%PeekShort%bank%offset", routine<PeekShort>},
    {"%PeekInt%bank%offset", routine<PeekInt>},
    {"#PeekFloat%bank%offset", routine<PeekFloat>},
    {"PokeByte%bank%offset%value", routine<PokeByte>},
    {"PokeShort%bank%offset%value", routine<PokeShort>},
    {"PokeInt%bank%offset%value", routine<PokeInt>},
    {"PokeFloat%bank%offset#value", routine<PokeFloat>},
    {"%ReadBytes%bank%file%offset%count", routine<ReadBytes>},
    {"%WriteBytes%bank%file%offset%count", routine<WriteBytes>},
    {"%CallDLL$dll_name$func_name%in_bank=0%out_bank=0", routine<CallDLL>},
};

} // namespace

bool bank_destroy() {
    while (!bankSet.empty()) {
        ebBank* lowest = *bankSet.begin();
        bankSet.erase(bankSet.begin());
        delete lowest;
    }
    return true;
}

void bank_register(RegisterSymbol callback) { registerCommands(callback, commands); }
