/*
 * Implements the language's string commands and registers them through a table of signature texts.
 * Each command owns its string arguments. Those returning a string mostly edit the argument in
 * place and return it; the others read it through take and return a number. require releases the
 * argument before raising, so an error does not leave it behind. Chr, Hex, Bin, String,
 * CurrentDate and CurrentTime build new strings, and string_register hands the whole table to the
 * registry in its listed order.
 */
#include "core/strings/string_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/ex.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

const char mustBePositive[] = "parameter must be positive";
const char mustBeGreaterThanZero[] = "parameter must be greater than 0";

// Releases the string before raising, as the string is the command's to release.
void require(bool holds, RuntimeString* text, const char* message) {
    if (holds) return;
    delete text;
    raiseRuntimeError(message);
}

// Visible characters: the printable bytes but the space. Bytes from 128 up are kept:
// in the text that programs handle they are letters and signs, not blanks.
bool visible(unsigned char c) { return (c > 32 && c < 127) || c >= 128; }

RuntimeString* String(RuntimeString* text, int repeat) {
    const std::string unit = take(text);
    // The unique_ptr frees the result if the length check, reserve or an append throws.
    std::unique_ptr<RuntimeString> result(new RuntimeString());
    // String("ab", 3) gives "ababab"; a repeat of 0 or less, or an empty unit, gives an empty
    // string.
    if (repeat <= 0 || unit.empty()) return result.release();
    // The product is taken in 64 bits so a large repeat cannot wrap before it is checked against
    // max_size.
    const unsigned long long total = static_cast<unsigned long long>(unit.size()) * repeat;
    if (total > result->max_size()) throw std::length_error("String");
    result->reserve(total);
    for (int i = 0; i < repeat; ++i) *result += unit;
    return result.release();
}

RuntimeString* Left(RuntimeString* text, int count) {
    require(count >= 0, text, mustBePositive);
    // A count at or beyond the length leaves the text whole: Left("abc", 5) is "abc".
    if (static_cast<size_t>(count) < text->size()) text->resize(count);
    return text;
}

RuntimeString* Right(RuntimeString* text, int count) {
    require(count >= 0, text, mustBePositive);
    // Keeps the last count bytes: Right("abcde", 2) erases 3 from the front, leaving "de".
    if (static_cast<size_t>(count) < text->size()) text->erase(0, text->size() - count);
    return text;
}

RuntimeString* Replace(RuntimeString* text, RuntimeString* from, RuntimeString* to) {
    const std::string find = take(from);
    const std::string replacement = take(to);
    // An empty search text would be found at every position forever.
    if (find.empty()) return text;
    size_t position = 0;
    while (position < text->size()) {
        position = text->find(find, position);
        if (position == std::string::npos) break;
        text->replace(position, find.size(), replacement);
        // Searching resumes after the inserted text, so a replacement that contains the search
        // text is not replaced again. Replace("aa", "a", "aa") gives "aaaa" and stops.
        position += replacement.size();
    }
    return text;
}

int Instr(RuntimeString* text, RuntimeString* find, int from) {
    const std::string haystack = take(text);
    const std::string needle = take(find);
    if (from <= 0) raiseRuntimeError(mustBeGreaterThanZero);
    // Positions are 1-based: a from of 1 searches from index 0, a match at index 2 returns 3, and
    // 0 means not found.
    const size_t found = haystack.find(needle, from - 1);
    return found == std::string::npos ? 0 : static_cast<int>(found) + 1;
}

RuntimeString* Mid(RuntimeString* text, int start, int count) {
    require(start > 0, text, mustBeGreaterThanZero);
    // A start past the end clamps to the length and leaves an empty string. A negative count, such
    // as the default -1, keeps the rest. Mid("hello", 2, 3) erases 1 byte and keeps "ell".
    const size_t first = std::min(static_cast<size_t>(start - 1), text->size());
    text->erase(0, first);
    if (count >= 0 && static_cast<size_t>(count) < text->size()) text->resize(count);
    return text;
}

RuntimeString* Upper(RuntimeString* text) {
    // Only ASCII letters change; bytes from 128 up pass through as they are.
    for (char& c : *text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

RuntimeString* Lower(RuntimeString* text) {
    for (char& c : *text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

RuntimeString* Trim(RuntimeString* text) {
    size_t first = 0;
    while (first < text->size() && !visible((*text)[first])) ++first;
    size_t end = text->size();
    while (end > first && !visible((*text)[end - 1])) --end;
    // The end is cut before the start so that end is still a valid index when it is used.
    text->erase(end);
    text->erase(0, first);
    return text;
}

RuntimeString* LSet(RuntimeString* text, int size) {
    require(size >= 0, text, mustBePositive);
    // Pads with spaces or cuts on the right: LSet("ab", 4) is "ab  ".
    text->resize(size, ' ');
    return text;
}

RuntimeString* RSet(RuntimeString* text, int size) {
    require(size >= 0, text, mustBePositive);
    // Aligns to the right: RSet("ab", 4) is "  ab", and RSet("abcd", 2) keeps "cd".
    const size_t wanted = size;
    if (wanted < text->size())
        text->erase(0, text->size() - wanted);
    else
        text->insert(0, wanted - text->size(), ' ');
    return text;
}

// The char conversion keeps only the value's low byte.
RuntimeString* Chr(int ascii) { return new RuntimeString(std::string(1, char(ascii))); }

int Asc(RuntimeString* text) {
    const std::string bytes = take(text);
    // The byte is read unsigned, so results run from 0 to 255, and an empty string gives -1.
    return bytes.empty() ? -1 : static_cast<unsigned char>(bytes[0]);
}

int Len(RuntimeString* text) { return static_cast<int>(take(text).size()); }

// The value's digits of bitsPerDigit bits each, most significant first, all of them.
RuntimeString* digitsOf(unsigned value, int bitsPerDigit) {
    static const char digits[] = "0123456789ABCDEF";
    auto* text = new RuntimeString();
    // Shifts run from 28 down to 0 for hex and from 31 down to 0 for binary, so the width is
    // fixed: Hex(255) is "000000FF".
    for (int shift = 32 - bitsPerDigit; shift >= 0; shift -= bitsPerDigit)
        *text += digits[(value >> shift) & ((1u << bitsPerDigit) - 1)];
    return text;
}

// The int converts to unsigned, so negatives show their two's complement bits: Hex(-1) is
// "FFFFFFFF".
RuntimeString* Hex(int value) { return digitsOf(value, 4); }
RuntimeString* Bin(int value) { return digitsOf(value, 1); }

RuntimeString* localTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local;
    // localtime_r fills a local tm rather than a shared static one.
    localtime_r(&now, &local);
    char buffer[256];
    // strftime returns 0 when the text does not fit the buffer, which yields an empty string.
    const size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return new RuntimeString(std::string(buffer, length));
}

RuntimeString* CurrentDate() { return localTimeText("%d %b %Y"); }
RuntimeString* CurrentTime() { return localTimeText("%H:%M:%S"); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"$String$string%repeat", routine<String>},
    {"$Left$string%count", routine<Left>},
    {"$Right$string%count", routine<Right>},
    {"$Replace$string$from$to", routine<Replace>},
    {"%Instr$string$find%from=1", routine<Instr>},
    {"$Mid$string%start%count=-1", routine<Mid>},
    {"$Upper$string", routine<Upper>},
    {"$Lower$string", routine<Lower>},
    {"$Trim$string", routine<Trim>},
    {"$LSet$string%size", routine<LSet>},
    {"$RSet$string%size", routine<RSet>},
    {"$Chr%ascii", routine<Chr>},
    {"%Asc$string", routine<Asc>},
    {"%Len$string", routine<Len>},
    {"$Hex%value", routine<Hex>},
    {"$Bin%value", routine<Bin>},
    {"$CurrentDate", routine<CurrentDate>},
    {"$CurrentTime", routine<CurrentTime>},
};

} // namespace

void string_register(RegisterSymbol callback) { registerCommands(callback, commands); }
