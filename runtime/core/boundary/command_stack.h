#pragma once

#include <cstdint>

// The runtime error of a stack that runs out: raised when a command finds too little of
// it left, and the message of a processor fault on it.
constexpr const char* stackOverflowMessage = "Stack overflow!";

// Compiled code never checks its stack, and a runaway recursion that calls commands runs
// it out mostly inside the deepest callee of a command: code of the engine or of a
// library that may hold a lock at that moment (the allocator's), after which the run
// could neither report the fault nor close. So a command starts only while at least
// commandStackHeadroom of the stack lies below its frame; with less it raises
// stackOverflowMessage before it runs, and the run reports it and closes as after any
// runtime error.
//
// The headroom must exceed what the deepest command takes. Measured under qemu-i386:
// loading a model nested maxModelDepth levels deep from an EB3D file (LoadMesh,
// LoadAnimMesh, LoadAnimSeq; the reader goes a call deeper per level) 320 KiB, 449 KiB
// built with UndefinedBehaviorSanitizer; from a .x file 354 KiB (635 KiB built with
// that and AddressSanitizer, run natively); drawing a BSP level's deepest tree 145 KiB;
// loading a .3ds model, or copying, updating, drawing or freeing any model, 100 KiB at
// most (400 KiB so built). A mebibyte covers them with room to spare and leaves a
// program seven eighths of the usual 8 MiB stack.
constexpr uintptr_t commandStackHeadroom = 1 << 20;

namespace command_stack_detail {
extern uintptr_t lowestFrame;
} // namespace command_stack_detail

// True when a command whose frame lies at frame has too little stack left. Asked on every
// command call, so it is one compare with a value that only the start and end of a run
// change.
inline bool commandStackRunsLow(const void* frame) {
    return reinterpret_cast<uintptr_t>(frame) < command_stack_detail::lowestFrame;
}

// While one lives, commands keep the headroom of the stack of the thread that made it: the
// thread of a run, the only one on which compiled code calls commands. Its end restores the
// limit before it; outside a run no command is refused. Where the system does not tell
// where the thread's stack ends, none is refused either, and the fault handler stays the
// only net.
class CommandStackLimit {
public:
    CommandStackLimit();
    ~CommandStackLimit();
    CommandStackLimit(const CommandStackLimit&) = delete;
    CommandStackLimit& operator=(const CommandStackLimit&) = delete;

private:
    uintptr_t outerLowestFrame_;
};
