#pragma once

// Calls a function of a user library with four 32-bit arguments pushed as a standard
// call would push them, and gives its integer result. The function may remove its
// arguments itself (stdcall) or leave them to the caller (cdecl): the stack pointer is
// kept in a callee-saved register for the call and restored from it, so either kind
// works, and a call made from inside the called function keeps its own.
extern "C" int callForeignFunction(const void* function, const void* in, int inSize, void* out,
                                   int outSize);
