#pragma once

#include <cstdint>

// Compiled programs compute in single precision with every floating-point exception
// masked; the process returns to double precision after a run.
inline void setFpuControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

inline uint16_t fpuControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

constexpr uint16_t singlePrecisionControlWord = 0x007F; // 24-bit mantissa, nearest, masked
constexpr uint16_t doublePrecisionControlWord = 0x027F; // 53-bit mantissa, nearest, masked

inline void setRunFpuMode() { setFpuControlWord(singlePrecisionControlWord); }
inline void setIdleFpuMode() { setFpuControlWord(doublePrecisionControlWord); }
