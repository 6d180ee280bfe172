/*
 * Reads and writes the numbers of the settings file and command line. readNumber checks the
 * trimmed text against a strict decimal grammar before std::from_chars sees it, roundToInt32
 * narrows a double after a range check, and signedNumberText puts a blank in the sign place of
 * non-negative numbers.
 */
#include "common/number_text.h"

#include "common/text_utils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The cast keeps a byte above 127 from reaching std::isdigit as a negative value.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::size_t skipDigits(std::string_view text, std::size_t at) {
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

// The grammar is checked here so that from_chars, which would also take "inf" or "nan",
// only ever sees plain decimal numbers.
bool isDecimalNumber(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t integerEnd = skipDigits(text, at);
    std::size_t digits = integerEnd - at;
    at = integerEnd;
    if (at < text.size() && text[at] == '.') {
        const std::size_t fractionEnd = skipDigits(text, at + 1);
        digits += fractionEnd - at - 1;
        at = fractionEnd;
    }
    // The mantissa needs a digit on one side of the point: "5." and ".5" pass, while a lone "." or
    // a bare sign fails.
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentEnd = skipDigits(text, at);
        // An exponent marker needs at least one digit after its optional sign, so "1e" and "1e+"
        // fail.
        if (exponentEnd == at) return false;
        at = exponentEnd;
    }
    return at == text.size();
}

} // namespace

std::optional<double> readNumber(std::string_view text) {
    text = trimBlanks(text);
    if (!isDecimalNumber(text)) return std::nullopt;
    // The grammar check has already rejected empty text, so front() has a character to read.
    if (text.front() == '+') text.remove_prefix(1); // from_chars takes no plus sign
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that the grammar allows but a double cannot hold, such as "1e400", gives
    // result_out_of_range and so no number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> roundToInt32(double value) {
    const double rounded = std::nearbyint(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::string signedNumberText(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}
