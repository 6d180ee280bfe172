#pragma once

// Keeps blocks of up to tens of megabytes (files read whole, vertex and triangle arrays of
// large models) in the process's heap, where a freed one is used again, instead of a
// fresh mapping each time. On i386 the C library maps every block above 512 KiB anew, and
// each page of a new mapping faults in as it is first touched: a few microseconds a page
// natively, tens of microseconds under qemu-i386, which made most of the time of a
// model load. Called once at the start of the process; the heap keeps the freed memory
// for the next such block.
void keepLargeBlocksInHeap();
