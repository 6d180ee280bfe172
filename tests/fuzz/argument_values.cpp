#include "argument_values.h"

#include "scratch_files.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

template <typename T> T oneOf(const std::vector<T>& values, std::mt19937& random) {
    return values[random() % values.size()];
}

bool edge(std::mt19937& random) { return random() % 6 == 0; }

int between(int low, int high, std::mt19937& random) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

const std::vector<int> integerEdges = {0,     -1,    1,       INT_MIN,     INT_MAX, -100000,
                                       65535, 65536, 1 << 24, INT_MIN + 1, 4096};
// Sizes and counts: a large one that can be made is filled or repeated item by item,
// which takes minutes under emulation, so their edges are the ones that cannot be made.
const std::vector<int> sizeEdges = {0, -1, INT_MIN, -100000, INT_MAX};
const std::vector<int> countEdges = {0, -1, INT_MIN, -100000};

} // namespace

int oddSize(std::mt19937& random) {
    const int size = between(1, 130, random);
    return size % 8 == 0 ? size - 1 : size;
}

Word integerValue(ValueDomain domain, std::mt19937& random) {
    int value = 0;
    if (edge(random)) {
        value = oneOf(domain == ValueDomain::Size    ? sizeEdges
                      : domain == ValueDomain::Count ? countEdges
                                                     : integerEdges,
                      random);
        if (domain == ValueDomain::ModeSize || domain == ValueDomain::Milliseconds)
            value = oneOf<int>({0, -1, 1, 2, 3}, random);
        return static_cast<Word>(value);
    }
    switch (domain) {
    case ValueDomain::Coordinate: value = between(-40, 200, random); break;
    // Now and then a size above 256: pictures and banks that large are still made and
    // filled quickly. A third of the others are odd ones.
    case ValueDomain::Size:
        value = random() % 16 == 0 ? oneOf<int>({257, 300, 511, 640, 1024}, random)
                : random() % 3 == 0
                    ? oddSize(random)
                    : oneOf<int>({0, 1, 2, 3, 4, 8, 16, 17, 32, 64, 100, 256}, random);
        break;
    case ValueDomain::Colour: value = between(0, 255, random); break;
    case ValueDomain::OwnOrSize:
        value = random() % 2 ? -1 : static_cast<int>(integerValue(ValueDomain::Size, random));
        break;
    case ValueDomain::ModeSize:
        value = oneOf<int>({160, 120, 320, 240, 64, 97, 130, 61}, random);
        break;
    case ValueDomain::ModeDepth: value = oneOf<int>({0, 0, 16, 24, 32}, random); break;
    // Waits of more than a millisecond or a frame are rare and short: sequences stay fast.
    case ValueDomain::Milliseconds:
        value = random() % 10 == 0 ? oneOf<int>({2, 3, 5, 10, 20}, random) : between(0, 1, random);
        break;
    case ValueDomain::Count: value = between(0, 4, random); break;
    case ValueDomain::Matching: value = between(1, 3, random); break;
    case ValueDomain::Frame: value = random() % 2 ? 0 : between(0, 3, random); break;
    case ValueDomain::Small:
        value = oneOf<int>({0, 0, 1, 1, 2, 3, 4, 5, 7, 8, 9, 16, 32, 255, 256, 1024}, random);
        break;
    default: value = random() % 3 == 0 ? static_cast<int>(random()) : between(-2, 300, random);
    }
    return static_cast<Word>(value);
}

Word floatValue(ValueDomain domain, std::mt19937& random) {
    float value = 0;
    if (edge(random)) {
        value = oneOf<float>(
            {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, 1e-30f, FLT_MAX, -0.0f, 1e9f, -1e9f, 0.0f},
            random);
    } else if (domain == ValueDomain::FloatScale) {
        value = oneOf<float>({1, -1, 2, 0.5f, 0.25f, -2, 0.7f, 1.5f}, random);
    } else if (domain == ValueDomain::FloatPlace && random() % 4 != 0) {
        value = static_cast<float>(between(-4, 4, random)) / 2;
    } else if (domain == ValueDomain::FloatSize) {
        value = oneOf<float>({1, 2, 8, 16, 33.5f, 100, 0.5f}, random);
    } else if (random() % 3 == 0) {
        value = oneOf<float>({0, 1, -1, 0.5f, 2, 10, 90, 180, 360, 255, 100, 0.1f}, random);
    } else {
        value = static_cast<float>(static_cast<int>(random() % 20001) - 10000) / 100.0f;
    }
    Word bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string textValue(ValueDomain domain, std::mt19937& random, FileKind files) {
    if (edge(random))
        return oneOf<std::string>({"", std::string(5000, 'x'), "\xff\x80\x01", "%s%n%d", "\\",
                                   "a b  c", std::string(1, '\0') + "after"},
                                  random);
    switch (domain) {
    case ValueDomain::FileName:
        return oneOf(fileNames(random() % 4 != 0 ? files : FileKind::Any), random);
    case ValueDomain::FontName:
        return oneOf<std::string>({"Arial", "arial", "Liberation Sans", "DejaVu Sans", "courier",
                                   "No Such Font", "Blitz"},
                                  random);
    case ValueDomain::EntityName:
        return oneOf<std::string>({"a", "A", "root", "tri", "Bip01", "hat", "child", "b"}, random);
    case ValueDomain::PropertyName:
        return oneOf<std::string>({"cpu", "OS", "appdir", "tempdir", "directdraw7", "Direct3D7",
                                   "direct3ddevice7", "directinput7", "apphwnd", "nothing"},
                                  random);
    case ValueDomain::VariableName:
        return oneOf<std::string>({"PATH", "HOME", "EMBER_NONE", "="}, random);
    case ValueDomain::Extension: return oneOf<std::string>({"x", "X", "3ds", "e3d", "md2"}, random);
    default:
        return oneOf<std::string>(
            {"a", "Hello, world", "12", "-3.5", "abcABC", "  padded  ", "b", "line\nbreak", "1e10"},
            random);
    }
}
