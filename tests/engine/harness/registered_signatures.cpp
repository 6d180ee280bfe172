/*
 * A registrar takes a plain function pointer, which carries no state, so collect reaches the
 * vector through sink.
 */
#include "registered_signatures.h"

namespace {

std::vector<std::string>* sink = nullptr;

void collect(const char* signature, const void*) { sink->push_back(signature); }

} // namespace

std::vector<std::string> signaturesOf(void (*registrar)(RegisterSymbol)) {
    std::vector<std::string> signatures;
    sink = &signatures;
    registrar(collect);
    sink = nullptr;
    return signatures;
}
