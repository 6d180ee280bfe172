#pragma once

#include <cstddef>
#include <cstdint>

// SipHash-2-4: a keyed hash of 64 bits. Without the 128-bit key, its value for one input
// tells nothing about its value for another, so it can prove knowledge of the key without
// giving the key away.
uint64_t sipHash24(const uint8_t (&key)[16], const uint8_t* data, size_t size);
