#pragma once

// A fault that no guarded call takes (on the program's thread between commands, or on
// one of the engine's own threads) ends the process with only a signal to show for it.
// This report names the thread, the faulting address and instruction, and the stack,
// on standard error, before the fault takes its default course.
void reportUnguardedFaults();

// Lets the signals of faults through on the calling thread, whatever it blocks besides.
void letFaultSignalsThrough();
