#pragma once

#include <emmintrin.h>

#include <cstdint>

// Four ARGB colours weighted and added: each channel is
// w00 c00 + w10 c10 + w01 c01 + w11 c11 + 0.5, summed in this order in single precision and
// truncated; alpha comes out 0. The channels are worked side by side, four to a register.
inline uint32_t blendFour(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, float w00,
                          float w10, float w01, float w11) {
    const auto channels = [](uint32_t argb) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(argb));
        return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
    };
    __m128 sum = _mm_mul_ps(_mm_set1_ps(w00), channels(c00));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w10), channels(c10)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w01), channels(c01)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(w11), channels(c11)));
    const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(sum, _mm_set1_ps(0.5f)));
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(whole, whole), whole);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(bytes)) & 0x00FFFFFF;
}
