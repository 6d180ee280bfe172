#include "sequence_run.h"

#include "argument_values.h"
#include "command_plans.h"
#include "fuzzer_heap.h"
#include "handle_model.h"
#include "null_device.h"
#include "orders.h"
#include "routine_statements.h"
#include "setups.h"
#include "step_list.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debugger.h"
#include "core/boundary/error_channel.h"
#include "core/strings/runtime_string.h"
#include "media/graphics/graphics_module.h"
#include "media/window/gx_runtime.h"
#include "platform/dialogs/message_box.h"
#include "platform/faults/guarded_call.h"
#include "program/runtime.h"
#include "scene3d/world/command_frame.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace {

// One step in so many, on average, starts an order (orders.h).
constexpr unsigned orderRate = 20;

// Hears nothing that matters: every step's runtime error is caught by the step itself.
class QuietDebugger final : public Debugger {
public:
    void run() override {}
    void stop() override {}
    void statement(int, const char*) override {}
    void enterFrame(void*, const void*, const char*) override {}
    void leaveFrame() override {}
    void log(const char*) override {}
    void message(const char*, bool) override {}
    void system(const void*) override {}
};

// Takes a step's runtime error instead of the runtime window object, which would end the
// program once the step returns.
class StepErrors final : public ErrorChannel {
public:
    void reportError(const char*) override {}
    void debugLog(const char*) override {}
};

MessageBoxAnswer noBox(const char*, const char*, MessageBoxStyle) { return MessageBoxAnswer::Ok; }

// Errors of the handle, index and value checks leave nothing changed, so the sequence
// goes on after them; any other runtime error ends the program, as it ends a real one.
// Compiled code's own checks (array and vector bounds, null objects) and a Read past the
// last Data value leave nothing changed either.
bool endsProgram(const std::string& message) {
    for (const char* check : {"does not exist", "is not a", "out of range", "must be", "cannot be",
                              "mode not set", "Illegal", "has no", "has not", "No Listener",
                              "already created", "index out of bounds", "Out of data"})
        if (message.find(check) != std::string::npos) return false;
    return true;
}

struct StepCall {
    const CommandPlan* plan;
    const Step* step;
    Word words[maxRoutineArguments];
    size_t count;
    Word result;
};

void callStep(void* context) {
    auto* call = static_cast<StepCall*>(context);
    if (call->plan->statement >= 0) {
        runStatement(*call->step);
        return;
    }
    const void* address = call->plan->address;
    switch (call->plan->result) {
    case '%':
        call->result = static_cast<Word>(callRoutine<int>(address, call->words, call->count));
        break;
    case '#': {
        const float value = callRoutine<float>(address, call->words, call->count);
        std::memcpy(&call->result, &value, sizeof value);
        break;
    }
    // Freed as compiled code frees a string it does not keep: a copy of a string hundreds
    // of megabytes long (ReadString of a length read from any file) may not fit beside it.
    case '$': delete callRoutine<RuntimeString*>(address, call->words, call->count); break;
    default: callRoutine<void>(address, call->words, call->count);
    }
}

class SequenceRun {
public:
    SequenceRun(RunListener* listener, bool withDebugger)
        : listener_(listener), withDebugger_(withDebugger) {}

    // Generating: draws length steps from the seed. Replaying: runs the given ones.
    void generate(uint32_t seed, int length) {
        random_.seed(seed);
        length_ = length;
        generating_ = true;
    }
    void replay(const std::vector<Step>& steps) { given_ = &steps; }
    // Its work and listener taken as the engine has started.
    void takeOnceStarted(const std::function<GivenPass()>& take) { take_ = take; }

    void run() {
        active = this;
        QuietDebugger debugger;
        setMessageBoxHook(noBox);
        Runtime* runtime = runtimeGetRuntime();
        runtime->startup(nullptr);
        runtime->execute(body, "", withDebugger_ ? &debugger : nullptr);
        active = nullptr;
    }

    // The steps that a run without a debugger may take.
    std::vector<Step> acceptedSteps() const { return withoutSteps(steps_, rejected_); }

private:
    static void body() { active->steps(); }

    void steps() {
        if (take_) {
            const GivenPass given = take_();
            listener_ = given.listener;
            if (given.work->generate)
                generate(given.work->seed, given.work->length);
            else
                replay(given.work->steps);
        }
        listener_->runStarts(withDebugger_);
        useChosenDevice();
        startProgramRecords();
        asFuzzerWork([&] { drawing_ = std::make_unique<Drawing>(); });
        runAll();
        asFuzzerWork([&] { drawing_.reset(); });
        endProgramRecords();
        // Before the program's end, which frees what its steps left: a fault there comes
        // after the last step.
        listener_->runEnds(static_cast<int>(results_.size()));
    }

    void runAll() {
        const int count = generating_ ? length_ : static_cast<int>(given_->size());
        for (int i = 0; i < count; ++i) {
            // Drawn or taken as the fuzzer's work, then copied in the same way either way.
            asFuzzerWork([&] {
                drawing_->drawn = generating_ ? (i == 0 ? openingStep() : newStep())
                                              : (*given_)[static_cast<size_t>(i)];
            });
            const Step step = drawing_->drawn;
            steps_.push_back(step);
            if (!generating_ && !handlesLive(step)) {
                skip(i);
                continue;
            }
            if (!runStep(i, step)) return;
        }
    }

    void skip(int index) {
        results_.push_back(0);
        rejected_.insert(index);
    }

    bool handlesLive(const Step& step) const {
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        for (size_t k = 0; k < step.arguments.size(); ++k) {
            const Argument& a = step.arguments[k];
            if (a.source != Argument::Source::Result) continue;
            const ParameterPlan& parameter = plan.parameters[k];
            // Whatever the handle is now, the command looks it up.
            if (parameter.looksUp(withDebugger_)) continue;
            if (a.dead) {
                if (!withDebugger_) return false;
                continue;
            }
            // A step that gave a handle in the run that chose this step may give 0 here:
            // 0 is a handle that no debugger looked at.
            const Word value = results_[static_cast<size_t>(a.step)];
            if (value == 0) {
                if (parameter.checks == HandleChecks::ZeroOnly) continue;
                if (!withDebugger_ || parameter.trusted()) return false;
            } else if (!model_.isLive(parameter.kind, value)) {
                return false;
            }
        }
        return withDebugger_ || !passesCheckedDeadHandle(step, false);
    }

    // A dead handle that the command does not look up itself in a run with a debugger
    // attached or without one: with one, the debugger's check must refuse it; without one,
    // it must not be passed.
    static bool passesCheckedDeadHandle(const Step& step, bool withDebugger) {
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        for (size_t k = 0; k < step.arguments.size(); ++k)
            if (step.arguments[k].dead && !plan.parameters[k].looksUp(withDebugger)) return true;
        return false;
    }

    // A dead handle that the debugger's check refuses and that the command ignores without
    // a debugger: the run without one takes the step, whatever the debugger made of it.
    static bool passesDeadHandleIgnoredWithoutDebugger(const Step& step) {
        return passesCheckedDeadHandle(step, true) && !passesCheckedDeadHandle(step, false);
    }

    // Returns false when the step ended the program.
    bool runStep(int index, const Step& step) {
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        StepCall call{&plan, &step, {}, step.arguments.size(), 0};
        // A statement reads its arguments from the step.
        for (size_t k = 0; k < step.arguments.size() && plan.statement < 0; ++k) {
            const Argument& a = step.arguments[k];
            switch (a.source) {
            case Argument::Source::Value: call.words[k] = a.value; break;
            case Argument::Source::Result:
                call.words[k] = results_[static_cast<size_t>(a.step)];
                break;
            case Argument::Source::Text:
                call.words[k] =
                    static_cast<Word>(reinterpret_cast<uintptr_t>(new RuntimeString(a.text)));
                break;
            }
        }
        const bool passesDead = passesDeadHandle(plan, step, call);
        listener_->stepStarts(index, step);
        StepErrors errors;
        setErrorChannel(&errors);
        const bool modeSetBefore = gfx_modeset;
        forgetRoutineCalls();
        const auto start = std::chrono::steady_clock::now();
        const GuardedOutcome outcome = runGuarded(callStep, &call);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        setErrorChannel(gxRuntime::current());
        // A console command without a mode of the program's own opens the console's window
        // in place of the start-up mode, whatever the step's outcome: that mode's movies
        // are gone as after any mode switch.
        if (!modeSetBefore && gfx_modeset) {
            model_.modeSwitched();
            model_.sync();
        }
        if (took.count() > 1) listener_->slowStep(step, took.count());
        if (outcome.fault != ProcessorFault::None)
            listener_->stepFaulted(step, faultText(outcome.fault));
        results_.push_back(outcome.left ? 0 : call.result);
        if (withDebugger_ && plan.statement < 0) listener_->called(plan.name, !outcome.left);
        if (withDebugger_)
            for (const auto& [routine, returned] : routineCalls())
                listener_->called(routine, returned);
        const bool keptWithoutDebugger = passesDeadHandleIgnoredWithoutDebugger(step);
        if (outcome.left) {
            if (!keptWithoutDebugger) rejected_.insert(index);
            if (!outcome.message) return false;
            if (!endsProgram(outcome.message)) return true;
            listener_->programEnded(step, outcome.message);
            return false;
        }
        if (passesCheckedDeadHandle(step, withDebugger_)) {
            if (passesDead) listener_->deadHandleAccepted(step);
            if (!keptWithoutDebugger) rejected_.insert(index);
        }
        noteEffects(plan, call);
        return true;
    }

    // Whether a handle that the step passes on purpose is still dead as the step starts:
    // its memory may have gone to a newer object that no step gave (a child of a loaded
    // model).
    bool passesDeadHandle(const CommandPlan& plan, const Step& step, const StepCall& call) const {
        for (size_t k = 0; k < step.arguments.size(); ++k)
            if (step.arguments[k].dead &&
                !model_.engineKnowsValue(plan.parameters[k].kind, call.words[k]))
                return true;
        return false;
    }

    static const char* faultText(ProcessorFault fault) {
        switch (fault) {
        case ProcessorFault::AccessViolation: return "Memory access violation";
        case ProcessorFault::IllegalInstruction: return "Illegal instruction";
        case ProcessorFault::IntegerDivideByZero: return "Integer divide by zero";
        case ProcessorFault::StackOverflow: return "Stack overflow";
        default: return "Unknown processor fault";
        }
    }

    void noteEffects(const CommandPlan& plan, const StepCall& call) {
        if (plan.produces != HandleKind::None)
            model_.add(plan.produces, call.result, static_cast<int>(results_.size()) - 1);
        if (plan.closesParameter >= 0) {
            const auto k = static_cast<size_t>(plan.closesParameter);
            model_.forget(plan.parameters[k].kind, call.words[k]);
        }
        if (plan.switchesMode) model_.modeSwitched();
        model_.sync();
    }

    // Most sequences start in a small 3D mode, some in a 2D one, a few in none; a quarter
    // of the modes have 16-bit pixels, the rest the desktop's; a quarter are of an odd
    // size, whose buffers' rows end in the middle of a stroke of pixels.
    Step openingStep() {
        const unsigned draw = random_() % 20;
        if (draw == 0) return newStep();
        Step step;
        step.command = planIndex(draw < 3 ? "Graphics" : "Graphics3D");
        const Word depth = random_() % 4 == 0 ? 16u : 0u;
        const bool odd = random_() % 4 == 0;
        const Word width = odd ? 97 + 2 * (random_() % 20) : 160;
        const Word height = odd ? 61 + 2 * (random_() % 20) : 120;
        for (Word value : {width, height, depth, 2u}) {
            Argument a;
            a.value = value;
            step.arguments.push_back(a);
        }
        return step;
    }

    // A drawn command that lacks what it works on mostly waits for a setup that makes
    // it; drawn again after the setup, it takes what there is. Now and then an order
    // comes, and its followers after it.
    Step newStep() {
        const auto& plans = commandPlans();
        for (;;) {
            if (!drawing_->queued.empty()) {
                Step step = drawing_->queued.front();
                drawing_->queued.pop_front();
                return step;
            }
            if (followLeft_ > 0) {
                --followLeft_;
                Step step;
                if (followerStep(step)) return step;
                continue;
            }
            if (redraw_ < 0 && random_() % orderRate == 0 && queueOrder()) continue;
            const bool again = redraw_ >= 0;
            const int command = again ? redraw_ : drawCommand();
            redraw_ = -1;
            if (plans[static_cast<size_t>(command)].statement >= 0)
                return drawStatement(command, random_);
            Step step;
            step.command = command;
            std::vector<Want> wants;
            const bool possible = drawArguments(step, wants);
            if (!again && !wants.empty() && random_() % 8 != 0 && queueSetup(wants.front())) {
                redraw_ = command;
                continue;
            }
            if (possible) return step;
        }
    }

    // One of the order's followers, its buffers the current one and its handles of the
    // subject's kind the subject, most of the time; false when it cannot be drawn now.
    bool followerStep(Step& step) {
        const std::vector<int>& followers = drawing_->followers;
        const int command = followers[random_() % followers.size()];
        if (commandPlans()[static_cast<size_t>(command)].statement >= 0) {
            step = drawStatement(command, random_);
            return true;
        }
        step.command = command;
        std::vector<Want> wants;
        following_ = true;
        const bool possible = drawArguments(step, wants);
        following_ = false;
        return possible;
    }

    bool queueOrder() {
        const Order order = drawOrder(currentWorld != nullptr, random_);
        if (order.steps.empty()) return false;
        const int first = queueSteps(order.steps);
        drawing_->followers = order.followers;
        followLeft_ = order.followCount;
        subject_ = order.subject >= 0 ? first + order.subject : -1;
        subjectKind_ =
            order.subject >= 0
                ? commandPlans()[static_cast<size_t>(
                                     order.steps[static_cast<size_t>(order.subject)].command)]
                      .produces
                : HandleKind::None;
        return true;
    }

    // A follower's argument that goes through the order's reference: 0 for a buffer (the
    // current one), the subject for its kind; false when it draws as any step does.
    bool followingArgument(const ParameterPlan& parameter, Argument& a) {
        if (!following_ || random_() % 3 == 0) return false;
        if (parameter.kind == HandleKind::Buffer && parameter.checks != HandleChecks::Never)
            return true;
        if (subject_ < 0 || parameter.kind != subjectKind_ ||
            static_cast<size_t>(subject_) >= results_.size() ||
            !model_.isLive(parameter.kind, results_[static_cast<size_t>(subject_)]))
            return false;
        a.source = Argument::Source::Result;
        a.step = subject_;
        return true;
    }

    // Entities and surfaces are made in a 3D mode only.
    bool queueSetup(const Want& want) {
        if ((want.kind == HandleKind::Entity || want.kind == HandleKind::Surface) && !currentWorld)
            return false;
        const std::vector<Step> setup = setupFor(want, random_);
        queueSteps(setup);
        return !setup.empty();
    }

    // Queues steps drawn as a list of their own, whose results they pass count from the
    // first of them; gives the index that the first takes in the sequence.
    int queueSteps(const std::vector<Step>& steps) {
        const int first = static_cast<int>(steps_.size());
        for (Step step : steps) {
            for (Argument& a : step.arguments)
                if (a.source == Argument::Source::Result) a.step += first;
            drawing_->queued.push_back(step);
        }
        return first;
    }

    int drawCommand() {
        const auto& plans = commandPlans();
        std::vector<double>& cumulative = drawing_->cumulative;
        if (cumulative.empty()) {
            double total = 0;
            for (const CommandPlan& plan : plans) cumulative.push_back(total += plan.weight);
        }
        std::uniform_real_distribution<double> draw(0, cumulative.back());
        const double at = draw(random_);
        size_t i = 0;
        while (i + 1 < cumulative.size() && cumulative[i] <= at) ++i;
        return static_cast<int>(i);
    }

    // The step's arguments, each handle drawn before the values that it bounds (a pixel's
    // buffer comes after its place); false as soon as one cannot be drawn.
    bool drawArguments(Step& step, std::vector<Want>& wants) {
        const auto& parameters = commandPlans()[static_cast<size_t>(step.command)].parameters;
        step.arguments.assign(parameters.size(), Argument());
        bool possible = true;
        for (const bool boundByALaterOne : {false, true})
            for (size_t k = 0; k < parameters.size(); ++k) {
                if ((parameters[k].boundBy > static_cast<int>(k)) != boundByALaterOne) continue;
                step.arguments[k] = argumentFor(step, parameters[k], possible, wants);
                if (!possible) return false;
            }
        drawPictureSize(step);
        return true;
    }

    // A picture's width and height are drawn together: the bytes of their pixels are
    // where a size's arithmetic overflows.
    void drawPictureSize(Step& step) {
        const auto& parameters = commandPlans()[static_cast<size_t>(step.command)].parameters;
        std::vector<size_t> sides;
        for (size_t k = 0; k < parameters.size(); ++k)
            if (parameters[k].domain == ValueDomain::PictureSize) sides.push_back(k);
        if (sides.size() != 2) return;
        const auto [width, height] = pictureSize(random_);
        step.arguments[sides[0]].value = static_cast<Word>(width);
        step.arguments[sides[1]].value = static_cast<Word>(height);
    }

    Argument argumentFor(const Step& step, const ParameterPlan& parameter, bool& possible,
                         std::vector<Want>& wants) {
        Argument a;
        switch (parameter.type) {
        case '$':
            a.source = Argument::Source::Text;
            a.text = textValue(parameter.domain, random_, parameter.files);
            return a;
        case '#': a.value = floatValue(parameter.domain, random_); return a;
        default:
            if (parameter.domain != ValueDomain::Handle) {
                if (const std::optional<int> edge = pixelEdge(step, parameter)) {
                    a.value = static_cast<Word>(*edge);
                    return a;
                }
                const int bounded = parameter.bound != Bound::None && random_() % 8 != 0
                                        ? boundedValue(step, parameter)
                                        : -1;
                a.value = bounded >= 0 ? static_cast<Word>(bounded)
                                       : integerValue(parameter.domain, random_);
                return a;
            }
        }
        if (followingArgument(parameter, a)) return a;
        const unsigned draw = random_() % 100;
        const bool takesDead =
            parameter.checks != HandleChecks::ZeroOnly && parameter.checks != HandleChecks::Never;
        if (takesDead && draw < 4) return deadHandle(parameter);
        if (!parameter.trusted() && draw < 12) return a; // 0
        const HandleRecord* record = nullptr;
        if (parameter.prefers != EntityClass::Any || parameter.needs != HandleNeed::None) {
            record =
                model_.pickPreferred(parameter.kind, parameter.prefers, parameter.needs, random_);
            if (!record) wants.push_back({parameter.kind, parameter.prefers, parameter.needs});
        }
        // A need that keeps the step fast is never passed by.
        const bool strict = parameter.needs == HandleNeed::ShortString;
        if (!record && strict) {
            possible = false;
            return a;
        }
        if (!record || (!strict && random_() % 8 == 0)) {
            record = model_.pick(parameter.kind, random_);
            if (!record) wants.push_back({parameter.kind, EntityClass::Any, HandleNeed::None});
        }
        if (!record) {
            possible = !parameter.trusted() && parameter.checks != HandleChecks::ZeroOnly;
            return a;
        }
        a.source = Argument::Source::Result;
        a.step = record->step;
        return a;
    }

    // The live handle that an earlier argument of the step passes; 0 for any other.
    Word liveHandle(const Step& step, int parameter) const {
        if (parameter < 0 || static_cast<size_t>(parameter) >= step.arguments.size()) return 0;
        const Argument& a = step.arguments[static_cast<size_t>(parameter)];
        if (a.source != Argument::Source::Result || a.dead) return 0;
        const Word value = results_[static_cast<size_t>(a.step)];
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        return model_.isLive(plan.parameters[static_cast<size_t>(parameter)].kind, value) ? value
                                                                                          : 0;
    }

    int between(int low, int high) {
        return low + static_cast<int>(random_() % static_cast<unsigned>(high - low + 1));
    }

    // A value within what the bounding handle has now; -1 when it has nothing to draw
    // from.
    int boundedValue(const Step& step, const ParameterPlan& parameter) {
        if (parameter.bound == Bound::Corner) return between(0, 2);
        if (parameter.bound == Bound::CoordSet) return between(0, 1);
        if (parameter.bound == Bound::BankCount) return bankCount(step);
        const Word handle = liveHandle(step, parameter.boundBy);
        if (!handle) return -1;
        switch (parameter.bound) {
        case Bound::Collision: return within(1, extentOf(HandleExtent::Collisions, handle));
        case Bound::Child: return within(1, extentOf(HandleExtent::Children, handle));
        case Bound::Surface: return within(1, extentOf(HandleExtent::Surfaces, handle));
        case Bound::Vertex: return within(0, extentOf(HandleExtent::Vertices, handle));
        case Bound::Triangle: return within(0, extentOf(HandleExtent::Triangles, handle));
        case Bound::Sequence: return within(0, extentOf(HandleExtent::Sequences, handle));
        case Bound::TerrainCell: return between(0, extentOf(HandleExtent::TerrainSize, handle));
        case Bound::RightEdge:
        case Bound::BottomEdge: return edgeValue(step, parameter, handle);
        case Bound::BankOffset: {
            const int room = extentOf(HandleExtent::BankSize, handle) - parameter.width;
            if (room < 0) return -1;
            return pastTheEnd() ? room + between(1, std::max(parameter.width, 1))
                                : between(0, room);
        }
        default: return -1;
        }
    }

    // Where the picture ends at the current buffer's edge, give or take a pixel; -1 (any
    // place) half the time.
    int edgeValue(const Step& step, const ParameterPlan& parameter, Word handle) {
        if (random_() % 2) return -1;
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        const bool movie =
            plan.parameters[static_cast<size_t>(parameter.boundBy)].kind == HandleKind::Movie;
        const bool right = parameter.bound == Bound::RightEdge;
        const int picture =
            extentOf(movie ? (right ? HandleExtent::MovieWidth : HandleExtent::MovieHeight)
                           : (right ? HandleExtent::ImageWidth : HandleExtent::ImageHeight),
                     handle);
        const int buffer = right ? currentBufferWidth() : currentBufferHeight();
        const long long at = 1LL * buffer - picture + between(-1, 1);
        return at >= 0 && at <= buffer ? static_cast<int>(at) : -1;
    }

    // A pixel's place at the first or the last column (row) of its buffer, or just outside
    // either; none (any place) half the time, and when its buffer is not a live one.
    std::optional<int> pixelEdge(const Step& step, const ParameterPlan& parameter) {
        const Bound bound = parameter.bound;
        const bool rows = bound == Bound::Row || bound == Bound::FastRow;
        if ((!rows && bound != Bound::Column && bound != Bound::FastColumn) || random_() % 2)
            return std::nullopt;
        Word buffer = 0; // the current one
        if (parameter.boundBy >= 0) {
            const Argument& a = step.arguments[static_cast<size_t>(parameter.boundBy)];
            const bool current = a.source == Argument::Source::Value && a.value == 0 && !a.dead;
            buffer = current ? 0 : liveHandle(step, parameter.boundBy);
            if (!current && !buffer) return std::nullopt;
        }
        const PixelSpan span =
            pixelSpan(buffer, rows, bound == Bound::Column || bound == Bound::Row);
        if (span.last < span.first) return std::nullopt;
        const long long edges[] = {span.first - 1, span.first, span.last, span.last + 1};
        const long long at = edges[random_() % 4];
        if (at < INT_MIN || at > INT_MAX) return std::nullopt;
        return static_cast<int>(at);
    }

    // Now and then a bounded value is the first one past what its handle has: the engine's
    // check must refuse it (the pass with a debugger then leaves the step out), and a check
    // that is one off lets it through.
    bool pastTheEnd() { return random_() % 16 == 0; }

    // One of count indices from first, or now and then the one after them; -1 when count
    // is 0.
    int within(int first, int count) {
        if (count <= 0) return -1;
        return pastTheEnd() ? first + count : between(first, first + count - 1);
    }

    // A count that fits every bank of the step after its offset: the offset parameter of
    // each bank is the one it bounds.
    int bankCount(const Step& step) {
        const CommandPlan& plan = commandPlans()[static_cast<size_t>(step.command)];
        int room = -1;
        for (size_t k = 0; k < step.arguments.size(); ++k) {
            const ParameterPlan& offset = plan.parameters[k];
            if (offset.bound != Bound::BankOffset) continue;
            const Word bank = liveHandle(step, offset.boundBy);
            if (!bank) return -1;
            const int size = extentOf(HandleExtent::BankSize, bank);
            const auto at = static_cast<int>(step.arguments[k].value);
            if (at < 0 || at > size) return -1;
            room = room < 0 ? size - at : std::min(room, size - at);
        }
        if (room < 0) return -1;
        return pastTheEnd() ? room + 1 : between(0, room);
    }

    // A freed handle of the kind, a live one of another kind or a number that was never a
    // handle.
    Argument deadHandle(const ParameterPlan& parameter) {
        Argument a;
        a.dead = true;
        const auto& dead = model_.dead(parameter.kind);
        const unsigned draw = random_() % 3;
        if (draw == 0 && !dead.empty()) {
            a.source = Argument::Source::Result;
            a.step = dead[random_() % dead.size()].step;
            return a;
        }
        if (draw == 1) {
            const auto other = static_cast<HandleKind>(
                1 + random_() % (static_cast<unsigned>(HandleKind::Count) - 1));
            const auto& live = model_.live(other);
            if (other != parameter.kind && !live.empty()) {
                a.source = Argument::Source::Result;
                a.step = live[random_() % live.size()].step;
                return a;
            }
        }
        static const Word madeUp[] = {1, 4, 12345, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000, 0x8000};
        a.value = madeUp[random_() % (sizeof madeUp / sizeof madeUp[0])];
        return a;
    }

    static inline SequenceRun* active = nullptr;

    RunListener* listener_; // none until a pass started before its work is given it
    std::function<GivenPass()> take_;
    const bool withDebugger_;
    bool generating_ = false;
    int length_ = 0;
    std::mt19937 random_;
    const std::vector<Step>* given_ = nullptr;
    std::vector<Step> steps_;
    // What drawing steps keeps, made and freed as the fuzzer's work (fuzzer_heap.h).
    struct Drawing {
        Step drawn;                     // the next step, drawn or given
        std::vector<double> cumulative; // the commands' weights added up
        std::deque<Step> queued;        // a setup's or an order's steps, to run before any other
        std::vector<int> followers;     // the last order's followers
    };
    std::unique_ptr<Drawing> drawing_;
    int redraw_ = -1; // the command that waits for the setup
    // The order that ran last: its followers still to draw, and its subject.
    int followLeft_ = 0;
    int subject_ = -1;
    HandleKind subjectKind_ = HandleKind::None;
    bool following_ = false; // a follower's arguments are being drawn
    std::vector<Word> results_;
    std::set<int> rejected_;
    HandleModel model_;
};

} // namespace

std::vector<Step> runNewSequence(uint32_t seed, int length, RunListener& listener) {
    SequenceRun run(&listener, true);
    run.generate(seed, length);
    run.run();
    return run.acceptedSteps();
}

void runSteps(const std::vector<Step>& steps, bool withDebugger, RunListener& listener) {
    SequenceRun run(&listener, withDebugger);
    run.replay(steps);
    run.run();
}

std::vector<Step> runGivenPass(bool withDebugger, const std::function<GivenPass()>& take) {
    SequenceRun run(nullptr, withDebugger);
    run.takeOnceStarted(take);
    run.run();
    return run.acceptedSteps();
}

namespace {

// Tells what the warm-up does: its steps are sound ones, and a runtime error that ends
// the program is a fault in it.
class WarmUpListener final : public RunListener {
public:
    explicit WarmUpListener(RunListener& told) : told_(told) {}
    void runStarts(bool withDebugger) override { told_.runStarts(withDebugger); }
    void stepStarts(int index, const Step& step) override { told_.stepStarts(index, step); }
    void deadHandleAccepted(const Step&) override {}
    void programEnded(const Step& step, const char* message) override {
        told_.stepFaulted(step, message);
    }
    void called(const std::string&, bool) override {}
    void slowStep(const Step&, double) override {}
    [[noreturn]] void stepFaulted(const Step& step, const char* message) override {
        told_.stepFaulted(step, message);
        // The compiler does not take a virtual call's noreturn for the call's own.
        std::abort();
    }
    void runEnds(int stepsRun) override { told_.runEnds(stepsRun); }

private:
    RunListener& told_;
};

} // namespace

std::vector<Step> warmUpSteps() {
    using namespace written;
    std::mt19937 random(1);
    StepList s(random);
    s.add("Graphics3D", {integer(160), integer(120), integer(0), integer(2)});
    s.add("CreateCamera", {integer(0)});
    s.add("CreateCube", {integer(0)});
    s.add("RenderWorld", {real(1)});
    const int font =
        s.add("LoadFont", {text("DejaVu Sans"), integer(12), integer(0), integer(0), integer(0)});
    s.add("SetFont", {result(font)});
    s.add("Text", {integer(1), integer(1), text("a"), integer(0), integer(0)});
    s.add("LoadImage", {text("image.png")});
    s.add("LoadImage", {text("image.bmp")});
    s.add("LoadSound", {text("sound.wav")});
    s.add("PlayMusic", {text("song.mod")});
    s.add("PlayMusic", {text("song.mid")});
    const int movie = s.add("OpenMovie", {text("clip.avi")});
    s.add("DrawMovie", {result(movie), integer(0), integer(0), integer(-1), integer(-1)});
    s.add("CloseMovie", {result(movie)});
    // (strings) variant 10: C strings "0" to "254" copied into the ring of 256 buffers,
    // which a process keeps as long as it lives.
    s.add("(strings)", {integer(10), integer(0), integer(0), integer(cStringRingSize - 1),
                        integer(0), text("")});
    for (const std::string& stale : s.stale())
        std::fprintf(stderr, "ember_fuzz: the warm-up calls %s, which is not planned so\n",
                     stale.c_str());
    if (!s.stale().empty()) std::exit(2);
    return s.steps();
}

void warmUp(RunListener& told) {
    // The passes are forked from the process that warms up. On the GL device its draw
    // would leave the driver's threads running in that process; a forked pass has none of
    // them and would wait for them for ever in its first draw.
    const RunDevice chosen = deviceChosen();
    chooseDevice(RunDevice::Null);
    WarmUpListener listener(told);
    runSteps(warmUpSteps(), false, listener);
    chooseDevice(chosen);
}

SequencePasses enginePasses() { return {warmUp, runNewSequence, runSteps, runGivenPass}; }
