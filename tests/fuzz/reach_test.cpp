#include "command_plans.h"
#include "null_device.h"
#include "scratch_files.h"
#include "sequence_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Keeps the steps of a run as they start.
class StepRecorder final : public RunListener {
public:
    void runStarts(bool) override {}
    void stepStarts(int, const Step& step) override { steps.push_back(step); }
    void deadHandleAccepted(const Step&) override {}
    void programEnded(const Step&, const char*) override {}
    void called(const std::string&, bool) override {}
    void slowStep(const Step&, double) override {}
    [[noreturn]] void stepFaulted(const Step&, const char* message) override {
        ADD_FAILURE() << message;
        std::abort();
    }
    void runEnds(int) override {}

    std::vector<Step> steps;
};

// Sequences drawn from seeds 1 to count, in a scratch folder of their own.
std::vector<std::vector<Step>> drawnSequences(int count, int length) {
    chooseDevice(RunDevice::Null);
    char name[] = "/tmp/ember-fuzz-reach-XXXXXX";
    const std::string folder = mkdtemp(name);
    const std::filesystem::path here = std::filesystem::current_path();
    std::vector<std::vector<Step>> sequences;
    for (int seed = 1; seed <= count; ++seed) {
        writeScratchFiles(folder);
        std::filesystem::current_path(folder);
        StepRecorder recorder;
        runNewSequence(static_cast<uint32_t>(seed), length, recorder);
        sequences.push_back(recorder.steps);
        std::filesystem::current_path(here);
    }
    std::filesystem::remove_all(folder);
    return sequences;
}

const std::string& nameOf(const Step& step) {
    return commandPlans()[static_cast<size_t>(step.command)].name;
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

// Statements that copy more C strings than their ring holds.
int ringsUsedAgain(const std::vector<Step>& steps) {
    int count = 0;
    for (const Step& step : steps)
        if (nameOf(step) == "(strings)" && step.arguments[0].value == 10 &&
            step.arguments[3].value > 256)
            ++count;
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
    const std::map<std::string, int> widths = {
        {"PeekByte", 1}, {"PeekShort", 2}, {"PeekInt", 4}, {"PeekFloat", 4},
        {"PokeByte", 1}, {"PokeShort", 2}, {"PokeInt", 4}, {"PokeFloat", 4}};
    std::map<int, long long> sizes; // by the step that made the bank
    int count = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string& name = nameOf(steps[i]);
        if (name == "CreateBank") {
            sizes[static_cast<int>(i)] = static_cast<int>(steps[i].arguments[0].value);
            continue;
        }
        const Step* bank = source(steps, steps[i].arguments.empty() ? Argument{}
                                                                     : steps[i].arguments[0]);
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

// Faults hide where drawn steps seldom go: movies and pictures whose rows end within a
// stroke of pixels, an object used right after the reference to it was freed or
// replaced, a buffer used again with a longer text. A few sequences must go there.
TEST(FuzzerReach, SequencesGoWhereFaultsHide) {
    const std::vector<std::vector<Step>> sequences = drawnSequences(16, 300);
    int movies = 0, buffers = 0, rings = 0, relatives = 0, banks = 0;
    for (const std::vector<Step>& steps : sequences) {
        banks += bankAccessesPastTheEnd(steps);
        movies += oddMovieDraws(steps);
        buffers += drawsAfterTheCurrentBufferWent(steps);
        rings += ringsUsedAgain(steps);
        relatives += stepsAfterARelativeWent(steps);
    }
    EXPECT_GE(movies, 4) << "draws of movies of odd widths";
    EXPECT_GE(buffers, 4) << "draws right after the current buffer's picture went";
    EXPECT_GE(rings, 2) << "C strings copied past the ring's size";
    EXPECT_GE(relatives, 2) << "steps right after a parent or a child went";
    EXPECT_GE(banks, 2) << "peeks and pokes whose bytes reach past their bank's end";
}

} // namespace
