#pragma once

#include "core/boundary/command_stack.h"
#include "core/boundary/ex.h"
#include "platform/faults/termination_signals.h"

#include <type_traits>

// Compiled code calls every registered routine with the stdcall convention and leaves
// the stack only 4-byte aligned; it has no unwind tables, so no C++ exception may
// cross back into it. Each routine is therefore registered through a wrapper that
// realigns the stack, refuses to start the routine when too little stack is left
// (command_stack.h), and turns ebEx (or any other exception) into a jump back to the
// run that entered the program. Once a termination signal has arrived, the run ends
// silently at the next command's start or as the command in progress returns, so that
// a program that goes on without pumping still ends as other endings do.

// One character per C type, for the command header and for checking handlers
// against their signatures: i int, f float, c const char*, s RuntimeString*, p other
// pointer, v void.
template <typename T> struct BoundaryType { static constexpr char code = 'p'; };
template <> struct BoundaryType<void> { static constexpr char code = 'v'; };
template <> struct BoundaryType<int> { static constexpr char code = 'i'; };
template <> struct BoundaryType<float> { static constexpr char code = 'f'; };
template <> struct BoundaryType<const char*> { static constexpr char code = 'c'; };

// Records the types of a wrapper so that tools can describe it; "r:abc" = result r,
// parameters a, b, c.
void recordBoundaryTypes(const void* wrapper, const char* typeCodes);
// The recorded types of a registered address, or null for a data record.
const char* boundaryTypes(const void* address);

[[noreturn]] void leaveProgram(const ebEx& ex);
[[noreturn]] void leaveProgramOnForeignException();
// Reports stackOverflowMessage as a runtime error and leaves as after ebEx.
[[noreturn]] void leaveProgramOnStackOverflow();

template <auto Fn> struct Boundary;

template <typename R, typename... A, R (*Fn)(A...)> struct Boundary<Fn> {
    __attribute__((stdcall, force_align_arg_pointer)) static R enter(A... args) {
        if (__builtin_expect(commandStackRunsLow(__builtin_frame_address(0)), false))
            leaveProgramOnStackOverflow();
        if (__builtin_expect(terminationSignal() != 0, false)) leaveProgram(ebEx{nullptr});
        // The jump must happen after the handler has finished: jumping out of a catch
        // block would leave the exception object and the handler state behind.
        const char* message = nullptr;
        bool foreign = false;
        try {
            if constexpr (std::is_void_v<R>) {
                Fn(args...);
                if (__builtin_expect(terminationSignal() == 0, true)) return;
            } else {
                R result = Fn(args...);
                if (__builtin_expect(terminationSignal() == 0, true)) return result;
            }
        } catch (const ebEx& ex) {
            message = ex.err;
        } catch (...) {
            foreign = true;
        }
        if (foreign) leaveProgramOnForeignException();
        leaveProgram(ebEx{message});
    }

    static constexpr char typeCodes[] = {BoundaryType<R>::code, ':', BoundaryType<A>::code..., 0};
};

// The address to register for a routine: its boundary wrapper.
template <auto Fn> const void* routine() {
    const void* wrapper = reinterpret_cast<const void*>(&Boundary<Fn>::enter);
    recordBoundaryTypes(wrapper, Boundary<Fn>::typeCodes);
    return wrapper;
}
