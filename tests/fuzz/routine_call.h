#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

// Calls a registered routine as compiled code does, with a number of arguments known
// only at run time: every argument is one 32-bit stack word (an int, a float's bits or a
// pointer), pushed in signature order for a stdcall callee to pop.

using Word = uint32_t;
constexpr size_t maxRoutineArguments = 12;

namespace routine_call_detail {

template <size_t> using WordAt = Word;

template <typename R, size_t... I>
R callWith(const void* address, const Word* words, std::index_sequence<I...>) {
    using Routine = R(__attribute__((stdcall))*)(WordAt<I>...);
    return reinterpret_cast<Routine>(const_cast<void*>(address))(words[I]...);
}

template <typename R, size_t N> R callOfCount(const void* address, const Word* words) {
    return callWith<R>(address, words, std::make_index_sequence<N>{});
}

template <typename R, size_t... N>
R callByCount(const void* address, const Word* words, size_t count, std::index_sequence<N...>) {
    using Caller = R (*)(const void*, const Word*);
    static constexpr Caller callers[] = {callOfCount<R, N>...};
    return callers[count](address, words);
}

} // namespace routine_call_detail

// R is void, int, float or a pointer: the routine's result as compiled code reads it
// (eax, or st(0) for a float). count must not exceed maxRoutineArguments.
template <typename R> R callRoutine(const void* address, const Word* words, size_t count) {
    return routine_call_detail::callByCount<R>(address, words, count,
                                               std::make_index_sequence<maxRoutineArguments + 1>{});
}
