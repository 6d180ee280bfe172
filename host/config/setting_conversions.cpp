/*
 * Converts between setting texts and control values. Check boxes use "True" and "False". Sliders
 * use readNumber with rounding down or to the nearest. Colours take each component's leading
 * number, rounded to 16 bits and clamped to a byte, then pack the three into one value. Whole
 * numbers beyond 32 bits saturate at the range's ends.
 */
#include "config/setting_conversions.h"

#include "common/number_text.h"
#include "common/text_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

// A carriage return is not among these, so it still ends a leading number.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The text without the characters that the leading-number reading passes over.
std::string withoutSkipped(std::string_view text) {
    std::string kept;
    for (const char c : text)
        if (!isSkipped(c)) kept += c;
    return kept;
}

// Length of the longest decimal number (sign, digits, one point, exponent) at the start.
std::size_t numberLength(const std::string& text) {
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return 0;
    std::size_t end = at;
    if (at < text.size() &&
        (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        const std::size_t firstDigit = exponent;
        while (exponent < text.size() && isDigit(text[exponent])) ++exponent;
        if (exponent > firstDigit) end = exponent;
    }
    return end;
}

// A whole number as a 32-bit one, or the nearest end of the 32-bit range.
std::int32_t saturatedInt32(double whole) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Also covers the infinities that leadingNumber can return, and these give the range's ends.
    if (whole <= lowest) return lowest;
    if (whole >= highest) return highest;
    return static_cast<std::int32_t>(whole);
}

// A component read as -40 or 300 gives 0 or 255.
int component(std::int16_t value) { return std::clamp<int>(value, 0, 255); }

} // namespace

bool isTrueText(std::string_view text) { return text == "True"; }

std::string switchText(bool ticked) { return ticked ? "True" : "False"; }

std::optional<std::int32_t> sliderPosition(std::string_view text) {
    const auto number = readNumber(text);
    if (!number) return std::nullopt;
    // Rounding down comes before the range check, so "-0.5" gives -1 and not 0.
    return saturatedInt32(std::floor(*number));
}

std::optional<std::int32_t> roundedSliderPosition(std::string_view text) {
    const auto number = readNumber(text);
    if (!number) return std::nullopt;
    return saturatedInt32(std::nearbyint(*number));
}

std::optional<bool> booleanValue(std::string_view text) {
    // Only the True and False words are compared after trimming; the number reading gets the text
    // as given.
    const std::string_view word = trimBlanks(text);
    if (equalsIgnoringCase(word, "True")) return true;
    if (equalsIgnoringCase(word, "False")) return false;
    if (const auto number = readNumber(text)) return *number != 0;
    return std::nullopt;
}

double leadingNumber(std::string_view text) {
    // Blanks are dropped anywhere, not only at the start, so "1 2 8" reads as 128.
    std::string number = withoutSkipped(text);
    number.resize(numberLength(number));
    if (number.empty()) return 0;
    // Both D markers become 'e', so the number is read in the usual exponent form.
    std::replace(number.begin(), number.end(), 'd', 'e');
    std::replace(number.begin(), number.end(), 'D', 'e');
    if (const auto value = readNumber(number)) return *value;
    // The number's shape was checked, so only its size failed: too small reads as 0, too
    // large as an infinity that no conversion after it accepts.
    const std::size_t exponent = number.find_first_of("eE");
    // The exponent has at least one digit after its sign, so exponent + 1 is always within the
    // text. "1e-400" gives 0 and "-1e400" gives minus infinity.
    if (exponent != std::string::npos && number[exponent + 1] == '-') return 0;
    const double huge = std::numeric_limits<double>::infinity();
    return number[0] == '-' ? -huge : huge;
}

std::optional<std::int16_t> roundToInt16(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives none.
    if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
          rounded <= std::numeric_limits<std::int16_t>::max()))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<std::int32_t> colourFromTexts(std::string_view red, std::string_view green,
                                            std::string_view blue) {
    const auto r = roundToInt16(leadingNumber(red));
    const auto g = roundToInt16(leadingNumber(green));
    const auto b = roundToInt16(leadingNumber(blue));
    if (!r || !g || !b) return std::nullopt;
    // Red "300", green "-5", blue "128" give 255 + 0 + 128 * 65536 = 8388863.
    return component(*r) + 256 * component(*g) + 65536 * component(*b);
}
