#include "argument_values.h"

#include "scratch_files.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

template <typename T> T oneOf(const std::vector<T>& values, std::mt19937& random) {
    return values[random() % values.size()];
}

bool edge(std::mt19937& random) { return random() % 6 == 0; }

int between(int low, int high, std::mt19937& random) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// Now and then a size above 256: pictures and banks that large are still made and filled
// quickly. A third of the others are odd ones.
int ordinarySize(std::mt19937& random) {
    return random() % 16 == 0  ? oneOf<int>({257, 300, 511, 640, 1024}, random)
           : random() % 3 == 0 ? oddSize(random)
                               : oneOf<int>({0, 1, 2, 3, 4, 8, 16, 17, 32, 64, 100, 256}, random);
}

const std::vector<int> integerEdges = {0,     -1,    1,       INT_MIN,     INT_MAX, -100000,
                                       65535, 65536, 1 << 24, INT_MIN + 1, 4096};
// Sizes and counts: a large one that can be made is filled or repeated item by item,
// which takes minutes under emulation, so their edges are the ones that cannot be made.
// The bytes of a bank are a count: under emulation a bank of 2 GiB can be made.
const std::vector<int> sizeEdges = {0, -1, INT_MIN, -100000, INT_MAX};
const std::vector<int> countEdges = {0, -1, INT_MIN, -100000};

// Long sides that a surface may have (65,535 at most), among them the ones that a texture
// rounds up to a power of two past it.
const std::vector<int> longSides = {1025,  2047,  4097,  16383, 16385,
                                    32767, 32768, 32769, 46341, 65535};
// Sides past that, up to the ones whose row of 4-byte pixels overflows an int.
const std::vector<int> sidesPastTheLimit = {65536, 65537, 1 << 29, (1 << 30) + 1};
// Both sides long: the bytes of the pixels (the rows padded to 4 bytes) come just below
// 2^31, or pass it and overflow an int, or wrap past 2^32 to a few kilobytes in a 32-bit
// size_t: 32768 x 32769 at 4 bytes a pixel to 128 KiB, 46341 x 46341 at 4 or 2 bytes,
// 65535 x 16385 at 4, 65535 x 32769 at 2 and 65535 x 21846 at 3. A texture rounds them
// up to powers of two: 32768 x 65536 at 4 bytes wraps to nothing.
const std::vector<std::pair<int, int>> overflowingSides = {
    {16384, 32767}, {16384, 32768}, {23171, 23171}, {32768, 32769}, {46341, 46341},
    {65535, 16385}, {65535, 21846}, {65535, 32769}, {65535, 65535}};
// Bytes from a kilobyte up to a megabyte and one past it, the largest buffer that a copy
// takes: banks that large are still made and filled quickly.
const std::vector<int> byteCounts = {1025,  4095,  4097,  32767,   32768,        32769,
                                     65535, 65536, 65537, 1 << 20, (1 << 20) + 1};

} // namespace

std::pair<int, int> pictureSize(std::mt19937& random) {
    std::pair<int, int> sides;
    switch (random() % 16) {
    case 0:
        sides = {random() % 2 ? oneOf(longSides, random) : between(1025, 65535, random),
                 between(1, 9, random)};
        break;
    case 1: sides = {oneOf(sidesPastTheLimit, random), between(1, 9, random)}; break;
    case 2:
    case 3: sides = oneOf(overflowingSides, random); break;
    default:
        return {static_cast<int>(integerValue(ValueDomain::Size, random)),
                static_cast<int>(integerValue(ValueDomain::Size, random))};
    }
    if (random() % 2) std::swap(sides.first, sides.second);
    return sides;
}

int oddSize(std::mt19937& random) {
    const int size = between(1, 130, random);
    return size % 8 == 0 ? size - 1 : size;
}

Word integerValue(ValueDomain domain, std::mt19937& random) {
    // A side alone is a size as any other.
    if (domain == ValueDomain::PictureSize) domain = ValueDomain::Size;
    int value = 0;
    if (edge(random)) {
        value =
            oneOf(domain == ValueDomain::Size                                        ? sizeEdges
                  : domain == ValueDomain::Count || domain == ValueDomain::ByteCount ? countEdges
                                                                                     : integerEdges,
                  random);
        if (domain == ValueDomain::ModeSize || domain == ValueDomain::Milliseconds)
            value = oneOf<int>({0, -1, 1, 2, 3}, random);
        return static_cast<Word>(value);
    }
    switch (domain) {
    case ValueDomain::Coordinate: value = between(-40, 200, random); break;
    case ValueDomain::Size: value = ordinarySize(random); break;
    case ValueDomain::ByteCount:
        value = random() % 4 != 0   ? ordinarySize(random)
                : random() % 2 == 0 ? oneOf(byteCounts, random)
                                    : between(1025, 65535, random);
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
