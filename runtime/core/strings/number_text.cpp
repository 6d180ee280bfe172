#include "core/strings/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int significantDigits = 6;

// Six significant digits of a finite value, rounded half away from zero, and the
// position of the decimal point relative to the first digit.
struct DecimalDigits {
    char digits[significantDigits + 1];
    int exponent;
};

DecimalDigits decimalDigits(double magnitude) {
    DecimalDigits result{};
    if (magnitude == 0) {
        std::memset(result.digits, '0', significantDigits);
        return result;
    }
    // A float widened to double has at most 112 significant decimal digits, so this
    // precision prints it exactly and the seventh digit is the true one, not a rounded
    // one: rounding on it cannot round twice.
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", magnitude);
    result.exponent = std::atoi(std::strchr(exact, 'e') + 1) + 1;
    char* digits = result.digits;
    digits[0] = exact[0];
    std::memcpy(digits + 1, exact + 2, significantDigits - 1);
    if (exact[significantDigits + 1] >= '5') {
        int i = significantDigits - 1;
        for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++result.exponent;
        }
    }
    return result;
}

void removeTrailingZeros(std::string& text, size_t point) {
    size_t end = text.size();
    while (end > point + 2 && text[end - 1] == '0') --end;
    text.resize(end);
}

std::string exponentForm(const DecimalDigits& d) {
    std::string mantissa(d.digits, significantDigits);
    mantissa.insert(1, ".");
    while (mantissa.back() == '0') mantissa.pop_back();
    char exponent[16];
    const int power = d.exponent - 1;
    std::snprintf(exponent, sizeof exponent, "e%c%03d", power < 0 ? '-' : '+', std::abs(power));
    return mantissa + exponent;
}

std::string fixedForm(const DecimalDigits& d) {
    const std::string digits(d.digits, significantDigits);
    const int e = d.exponent;
    std::string text;
    if (e <= 0) {
        text = "0." + std::string(-e, '0') + digits;
        removeTrailingZeros(text, 1);
    } else if (e <= 5) {
        text = digits.substr(0, e) + "." + digits.substr(e);
        removeTrailingZeros(text, e);
    } else {
        text = digits + std::string(e - significantDigits, '0') + ".0";
    }
    return text;
}

} // namespace

int stringToInt(const char* text) { return std::atoi(text); }

double stringToFloat(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const std::string decimal(text, std::strspn(text, "0123456789+-.eE"));
    return std::strtod(decimal.c_str(), nullptr);
}

std::string intToString(int value) { return std::to_string(value); }

std::string floatToString(float value) {
    const double x = value;
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Infinity" : "-Infinity";
    const DecimalDigits d = decimalDigits(std::fabs(x));
    const std::string text = d.exponent < -2 || d.exponent > 8 ? exponentForm(d) : fixedForm(d);
    return x < 0 ? "-" + text : text;
}
