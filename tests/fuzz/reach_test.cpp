#include "argument_values.h"
#include "command_plans.h"
#include "null_device.h"
#include "scratch_folder.h"
#include "sequence_run.h"

#include "media/canvas/canvas.h"
#include "media/graphics/graphics_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

const std::string& nameOf(const Step& step) {
    return commandPlans()[static_cast<size_t>(step.command)].name;
}

// Where a place lies against the pixels of its buffer along one axis.
enum class PixelEdge { BeforeTheFirst, First, Last, PastTheLast, Count };

// The pixel and line commands that clip to the current buffer's origin and viewport when
// their buffer is 0 or they have none: their places, by parameter name, columns then rows.
struct PixelCommand {
    const char* name;
    std::vector<const char*> columns, rows;
    const char* buffer; // nullptr: the current one always
};
const PixelCommand pixelCommands[] = {{"Plot", {"x"}, {"y"}, nullptr},
                                      {"Line", {"x1", "x2"}, {"y1", "y2"}, nullptr},
                                      {"GetColor", {"x"}, {"y"}, nullptr},
                                      {"WritePixel", {"x"}, {"y"}, "buffer"},
                                      {"ReadPixel", {"x"}, {"y"}, "buffer"}};

using EdgeCounts = std::map<PixelEdge, int>; // rows and columns alike

const Argument* argumentNamed(const Step& step, const char* name) {
    const auto& parameters = commandPlans()[static_cast<size_t>(step.command)].parameters;
    for (size_t k = 0; k < parameters.size() && k < step.arguments.size(); ++k)
        if (parameters[k].name == name) return &step.arguments[k];
    return nullptr;
}

// As the step starts: which of its places lie at an edge of the current buffer's pixels
// as it clips them.
void countPixelEdges(const Step& step, EdgeCounts& counts) {
    if (!gx_canvas) return;
    for (const PixelCommand& command : pixelCommands) {
        if (nameOf(step) != command.name) continue;
        if (command.buffer) {
            const Argument* buffer = argumentNamed(step, command.buffer);
            if (!buffer || buffer->source != Argument::Source::Value || buffer->value != 0) return;
        }
        int originX, originY, x, y, width, height;
        gx_canvas->getOrigin(&originX, &originY);
        gx_canvas->getViewport(&x, &y, &width, &height);
        for (const bool row : {false, true}) {
            const long long first = row ? 1LL * y - originY : 1LL * x - originX;
            const long long last = first + (row ? height : width) - 1;
            if (last < first) continue;
            for (const char* place : row ? command.rows : command.columns) {
                const long long at = static_cast<int32_t>(argumentNamed(step, place)->value);
                const PixelEdge edge = at == first - 1  ? PixelEdge::BeforeTheFirst
                                       : at == first    ? PixelEdge::First
                                       : at == last     ? PixelEdge::Last
                                       : at == last + 1 ? PixelEdge::PastTheLast
                                                        : PixelEdge::Count;
                if (edge != PixelEdge::Count) ++counts[edge];
            }
        }
    }
}

// Keeps the steps of a run as they start, with what they meet then: where pixel places lie
// against their buffer, and how many names the folder that a ReadDir lists holds.
class StepRecorder final : public RunListener {
public:
    void runStarts(bool) override {}
    void stepStarts(int, const Step& step) override {
        steps.push_back(step);
        countPixelEdges(step, pixelEdges);
        if (nameOf(step) == "ReadDir") {
            std::error_code error;
            int names = 2; // "." and ".."
            for (std::filesystem::directory_iterator entry(step.arguments[0].text, error), end;
                 !error && entry != end; entry.increment(error))
                ++names;
            folderNames[steps.size() - 1] = error ? 0 : names;
        }
    }
    void deadHandleAccepted(const Step&) override {}
    void programEnded(const Step&, const char*) override {}
    void called(const std::string& name, bool) override { ++calls[name]; }
    void slowStep(const Step&, double) override {}
    [[noreturn]] void stepFaulted(const Step&, const char* message) override {
        ADD_FAILURE() << message;
        std::abort();
    }
    void runEnds(int) override {}

    std::vector<Step> steps;
    EdgeCounts pixelEdges;
    std::map<size_t, int> folderNames; // by the ReadDir step
    std::map<std::string, long> calls; // of commands and routines, by name
};

struct DrawnSequence {
    std::vector<Step> steps;
    EdgeCounts pixelEdges;
    std::map<size_t, int> folderNames;
    std::map<std::string, long> calls;
};

// Sequences drawn from seeds 1 to count, in a scratch folder of their own.
std::vector<DrawnSequence> drawnSequences(int count, int length) {
    chooseDevice(RunDevice::Null);
    char name[] = "/tmp/ember-fuzz-reach-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::filesystem::path here = std::filesystem::current_path();
    std::vector<DrawnSequence> sequences;
    for (int seed = 1; seed <= count; ++seed) {
        writeScratchFiles(folder);
        std::filesystem::current_path(folder);
        StepRecorder recorder;
        runNewSequence(static_cast<uint32_t>(seed), length, recorder);
        sequences.push_back(
            {recorder.steps, recorder.pixelEdges, recorder.folderNames, recorder.calls});
        std::filesystem::current_path(here);
    }
    std::filesystem::remove_all(folder);
    return sequences;
}

// The step whose result the argument passes; null for any other argument.
const Step* source(const std::vector<Step>& steps, const Argument& a) {
    if (a.source != Argument::Source::Result || a.step < 0 ||
        static_cast<size_t>(a.step) >= steps.size())
        return nullptr;
    return &steps[static_cast<size_t>(a.step)];
}

// DrawMovie of a movie whose width is not a multiple of 8 (the odd files are named
// "w<width>h<height>-<coding>.avi").
int oddMovieDraws(const std::vector<Step>& steps) {
    int count = 0;
    for (const Step& step : steps) {
        if (nameOf(step) != "DrawMovie") continue;
        const Step* opened = source(steps, step.arguments[0]);
        if (opened && nameOf(*opened) == "OpenMovie" && opened->arguments[0].text[0] == 'w')
            ++count;
    }
    return count;
}

// A picture's buffer made current, then the picture freed or transformed, then a step
// within the next three that draws on the current buffer.
int drawsAfterTheCurrentBufferWent(const std::vector<Step>& steps) {
    const std::set<std::string> ends = {"FreeImage",   "ScaleImage", "ResizeImage",
                                        "RotateImage", "TFormImage", "FreeTexture"};
    const std::set<std::string> draws = {"Plot",      "Line",      "Rect",      "Oval",
                                         "Text",      "Cls",       "CopyRect",  "WritePixel",
                                         "DrawImage", "DrawBlock", "TileImage", "DrawMovie",
                                         "Print",     "Write",     "GrabImage", "ReadPixel"};
    int count = 0;
    int picture = -1; // the step that made the picture whose buffer is current
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& name = nameOf(steps[i]);
        if (name == "SetBuffer") {
            const Step* buffer = source(steps, steps[i].arguments[0]);
            picture =
                buffer && !buffer->arguments.empty() &&
                        (nameOf(*buffer) == "ImageBuffer" || nameOf(*buffer) == "TextureBuffer")
                    ? buffer->arguments[0].step
                    : -1;
        } else if (ends.count(name) && picture >= 0 && steps[i].arguments[0].step == picture) {
            for (size_t k = i + 1; k < steps.size() && k <= i + 3; ++k)
                if (draws.count(nameOf(steps[k]))) {
                    ++count;
                    break;
                }
            picture = -1;
        }
    }
    return count;
}

// The C strings that the steps copy into their ring: (strings) variant 9 copies one,
// variant 10 as many as its number says.
int cStringCopies(const std::vector<Step>& steps) {
    int count = 0;
    for (const Step& step : steps) {
        if (nameOf(step) != "(strings)") continue;
        const auto copies = static_cast<int32_t>(step.arguments[3].value);
        if (step.arguments[0].value == 9) ++count;
        if (step.arguments[0].value == 10 && copies > 0) count += copies;
    }
    return count;
}

// An entity freed while another entity was its parent or child, then within the next
// three steps a step on a relative that is left or on the world.
int stepsAfterARelativeWent(const std::vector<Step>& steps) {
    const std::set<std::string> after = {"UpdateWorld",   "RenderWorld", "CaptureWorld",
                                         "CountChildren", "GetChild",    "CopyEntity",
                                         "EntityParent",  "GetParent",   "FreeEntity"};
    int count = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (nameOf(steps[i]) != "FreeEntity") continue;
        const Step* freed = source(steps, steps[i].arguments[0]);
        if (!freed) continue;
        // A child: made with a parent. A parent: passed as one.
        bool related = false;
        for (const Argument& a : freed->arguments)
            if (a.source == Argument::Source::Result) related = true;
        for (size_t k = 0; k < i && !related; ++k)
            for (const Argument& a : steps[k].arguments)
                if (a.source == Argument::Source::Result && a.step == steps[i].arguments[0].step &&
                    (nameOf(steps[k]) == "EntityParent" ||
                     nameOf(steps[k]).rfind("Create", 0) == 0 || nameOf(steps[k]) == "LoadMesh"))
                    related = true;
        if (!related) continue;
        for (size_t k = i + 1; k < steps.size() && k <= i + 3; ++k)
            if (after.count(nameOf(steps[k]))) {
                ++count;
                break;
            }
    }
    return count;
}

// Peeks and pokes whose bytes reach past the end of their bank, as its last CreateBank or
// ResizeBank made it.
int bankAccessesPastTheEnd(const std::vector<Step>& steps) {
    const std::map<std::string, int> widths = {{"PeekByte", 1},  {"PeekShort", 2}, {"PeekInt", 4},
                                               {"PeekFloat", 4}, {"PokeByte", 1},  {"PokeShort", 2},
                                               {"PokeInt", 4},   {"PokeFloat", 4}};
    std::map<int, long long> sizes; // by the step that made the bank
    int count = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& name = nameOf(steps[i]);
        if (name == "CreateBank") {
            sizes[static_cast<int>(i)] = static_cast<int>(steps[i].arguments[0].value);
            continue;
        }
        const Step* bank =
            source(steps, steps[i].arguments.empty() ? Argument{} : steps[i].arguments[0]);
        if (!bank || nameOf(*bank) != "CreateBank") continue;
        const int made = steps[i].arguments[0].step;
        if (name == "ResizeBank") {
            sizes[made] = static_cast<int>(steps[i].arguments[1].value);
            continue;
        }
        const auto width = widths.find(name);
        if (width == widths.end() || steps[i].arguments[1].source != Argument::Source::Value)
            continue;
        const long long offset = static_cast<int>(steps[i].arguments[1].value);
        if (offset + width->second > sizes[made] && offset <= sizes[made]) ++count;
    }
    return count;
}

// Folder listings read to their end and past it before they are closed: more NextFile
// steps than the folder held names as its ReadDir started.
int listingsReadPastTheirEnd(const DrawnSequence& sequence) {
    int count = 0;
    for (const auto& [opened, names] : sequence.folderNames) {
        int reads = 0;
        for (size_t k = opened + 1; k < sequence.steps.size(); ++k) {
            const Step& step = sequence.steps[k];
            if (step.arguments.empty() || step.arguments[0].dead ||
                step.arguments[0].source != Argument::Source::Result ||
                step.arguments[0].step != static_cast<int>(opened))
                continue;
            if (nameOf(step) == "CloseDir") break;
            if (nameOf(step) == "NextFile") ++reads;
        }
        if (names > 0 && reads > names) ++count;
    }
    return count;
}

// The sizes of the pictures that the step makes (CreateImage, CreateTexture) and the
// bytes that it gives a bank or a copy's buffer (CreateBank, ResizeBank, CopyStream).
struct MadeSizes {
    std::vector<std::pair<int, int>> pictures;
    std::vector<int> bytes;
};

void addMadeSizes(const Step& step, MadeSizes& sizes) {
    const auto valueOf = [&](size_t k) { return static_cast<int>(step.arguments[k].value); };
    const std::string& name = nameOf(step);
    if (name == "CreateImage" || name == "CreateTexture")
        sizes.pictures.emplace_back(valueOf(0), valueOf(1));
    if (name == "CreateBank") sizes.bytes.push_back(valueOf(0));
    if (name == "ResizeBank" && step.arguments[1].source == Argument::Source::Value)
        sizes.bytes.push_back(valueOf(1));
    if (name == "CopyStream") sizes.bytes.push_back(valueOf(2));
}

// Faults hide where drawn steps seldom go: movies and pictures whose rows end within a
// stroke of pixels, an object used right after the reference to it was freed or
// replaced, a buffer used again with a longer text. A few sequences must go there.
TEST(FuzzerReach, SequencesGoWhereFaultsHide) {
    const std::vector<DrawnSequence> sequences = drawnSequences(16, 300);
    int movies = 0, buffers = 0, rings = 0, relatives = 0, banks = 0, listings = 0;
    MadeSizes made;
    EdgeCounts pixelEdges;
    std::map<std::string, long> calls;
    long allCalls = 0;
    for (const DrawnSequence& sequence : sequences) {
        const std::vector<Step>& steps = sequence.steps;
        for (const auto& [name, count] : sequence.calls) {
            calls[name] += count;
            allCalls += count;
        }
        for (const auto& [edge, count] : sequence.pixelEdges) pixelEdges[edge] += count;
        listings += listingsReadPastTheirEnd(sequence);
        banks += bankAccessesPastTheEnd(steps);
        movies += oddMovieDraws(steps);
        buffers += drawsAfterTheCurrentBufferWent(steps);
        // Each pass starts from the state its warm-up left.
        if (cStringCopies(warmUpSteps()) + cStringCopies(steps) > cStringRingSize) ++rings;
        relatives += stepsAfterARelativeWent(steps);
        for (const Step& step : steps) addMadeSizes(step, made);
    }
    // Sizes past the kilobyte: the arithmetic of a picture's or a bank's bytes.
    const auto large = [](int size) { return size > 1024 && size < INT_MAX; };
    EXPECT_GE(
        std::count_if(made.pictures.begin(), made.pictures.end(),
                      [&](const auto& sides) { return large(sides.first) || large(sides.second); }),
        2)
        << "pictures made with a side past 1,024";
    EXPECT_GE(std::count_if(made.bytes.begin(), made.bytes.end(), large), 2)
        << "banks and copies' buffers of more than a kilobyte";
    EXPECT_GE(movies, 4) << "draws of movies of odd widths";
    EXPECT_GE(buffers, 4) << "draws right after the current buffer's picture went";
    EXPECT_GE(rings, 4) << "sequences that copy C strings past the ring's size";
    EXPECT_GE(relatives, 2) << "steps right after a parent or a child went";
    EXPECT_GE(banks, 2) << "peeks and pokes whose bytes reach past their bank's end";
    EXPECT_GE(listings, 2) << "folder listings read past their end";
    const char* const edgeNames[] = {"before the first", "at the first", "at the last",
                                     "past the last"};
    for (int edge = 0; edge < static_cast<int>(PixelEdge::Count); ++edge)
        EXPECT_GE(pixelEdges[static_cast<PixelEdge>(edge)], 3)
            << "pixel and line places " << edgeNames[edge] << " row or column of the buffer";
    // Going there takes no command or routine so often that the others come seldom.
    for (const auto& [name, count] : calls)
        EXPECT_LE(count * 100, allCalls * 5)
            << name << ": " << count << " of " << allCalls << " calls";
}

// The bytes of a picture's pixels, its rows padded to 4 bytes.
long long pictureBytes(long long width, long long height, int bytesPerPixel) {
    return ((width * bytesPerPixel + 3) & ~3LL) * height;
}

long long powerOfTwoAtLeast(long long side) {
    long long power = 1;
    while (power < side) power *= 2;
    return power;
}

// Picture sizes reach the 65,535 a side that a surface may have and pass it, and the
// bytes of their pixels come to 2^31 and wrap past 2^32 to a few kilobytes, at 2, 3 or 4
// bytes a pixel, as made or rounded up to powers of two as a texture: where a size's
// arithmetic overflows. None that an engine may make takes more than a few megabytes, as
// pictures that it makes are filled and transformed pixel by pixel: the others take
// twice the quarter gigabyte that a 32-bit engine's surfaces may hold and more.
TEST(FuzzerReach, PictureSizesReachTheLimitsOfSurfacesAndCostLittle) {
    std::mt19937 random(1);
    int longSides = 0, pastTheLimit = 0;
    std::map<int, int> overflows, wraps; // by bytes a pixel; 0: a texture's at 4 bytes
    constexpr long long fewMegabytes = 4 << 20, twoTo31 = 1LL << 31, twoTo32 = 1LL << 32;
    for (int k = 0; k < 20000; ++k) {
        const auto [width, height] = pictureSize(random);
        if (width < 1 || height < 1) continue;
        const int longer = std::max(width, height);
        if (longer > 1024 && longer <= 65535) ++longSides;
        if (longer > 65535 && longer < INT_MAX) ++pastTheLimit;
        if (longer > 65535) continue;
        for (const int bytesPerPixel : {0, 2, 3, 4}) {
            const bool texture = bytesPerPixel == 0;
            const long long w = texture ? powerOfTwoAtLeast(width) : width;
            const long long h = texture ? powerOfTwoAtLeast(height) : height;
            if (std::max(w, h) > 65535) continue;
            const long long bytes = pictureBytes(w, h, texture ? 4 : bytesPerPixel);
            EXPECT_TRUE(bytes <= fewMegabytes || bytes >= twoTo31 / 4)
                << width << " x " << height << " at " << bytesPerPixel << " bytes a pixel";
            if (bytes >= twoTo31 - (1 << 20)) ++overflows[bytesPerPixel];
            if (bytes >= twoTo32 && bytes % twoTo32 <= (1 << 20)) ++wraps[bytesPerPixel];
        }
    }
    EXPECT_GE(longSides, 200) << "pictures with a side of 1,025 to 65,535";
    EXPECT_GE(pastTheLimit, 200) << "pictures with a side past 65,535";
    for (const int bytesPerPixel : {0, 2, 3, 4}) {
        EXPECT_GE(overflows[bytesPerPixel], 20) << bytesPerPixel << " bytes a pixel: to 2^31";
        EXPECT_GE(wraps[bytesPerPixel], 20) << bytesPerPixel << " bytes a pixel: past 2^32";
    }
}

} // namespace
