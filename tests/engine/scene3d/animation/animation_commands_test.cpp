// The animation commands, run as a program calls them, with and without a debugger.

#include "command_test_support.h"
#include "scene_test_support.h"

#include <gtest/gtest.h>

namespace {

int pivot(int parent = 0) { return call<int>("CreatePivot", parent); }

// Reads the pose that animation gives; with movingPivot, x equals the frame it stands at.
float x(int entity) { return call<float>("EntityX", entity, 0); }

// A pivot with one 10-frame sequence that moves it from x 0 at frame 0 to x 10 at frame 10.
int movingPivot() {
    const int e = pivot();
    call("SetAnimKey", e, 0, 1, 1, 1);
    // The frame-0 key records x 0 before the move, and the frame-10 key records x 10 after it.
    call("PositionEntity", e, 10.0f, 0.0f, 0.0f, 0);
    call("SetAnimKey", e, 10, 1, 1, 1);
    // The first sequence added to an entity is numbered 0.
    EXPECT_EQ(call<int>("AddAnimSeq", e, 10), 0);
    return e;
}

TEST(AnimationCommands, EntitiesWithoutSequencesReadMinusOne) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int e = pivot();
        // An entity with no sequences answers -1 to every query and to both ways of making a
        // sequence, and is never animating.
        EXPECT_EQ(call<int>("AnimSeq", e), -1);
        EXPECT_EQ(call<float>("AnimTime", e), -1);
        EXPECT_EQ(call<int>("AnimLength", e), -1);
        EXPECT_EQ(call<int>("Animating", e), 0);
        EXPECT_EQ(call<int>("ExtractAnimSeq", e, 0, 5, 0), -1);
        EXPECT_EQ(call<int>("LoadAnimSeq", e, text("walk.x")), -1);
    });
}

TEST(AnimationCommands, AddAnimSeqNumbersSequencesAndTakesTheKeysOfTheSubtree) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        const int root = pivot();
        // a gets position keys; b gets none, so it shows what an animation does to an entity
        // without keys.
        const int a = pivot(root), b = pivot(root);
        call("SetAnimKey", a, 0, 1, 0, 0);
        call("PositionEntity", a, 0.0f, 4.0f, 0.0f, 0);
        call("SetAnimKey", a, 4, 1, 0, 0);
        EXPECT_EQ(call<int>("AddAnimSeq", root, 4), 0);
        EXPECT_EQ(call<int>("AddAnimSeq", root, 6), 1);
        EXPECT_EQ(call<int>("AnimLength", root), 0) << "adding does not start a sequence";

        // Sequence 0 runs a's y from 0 at frame 0 to 4 at frame 4, so time 2 gives y 2.
        call("SetAnimTime", root, 2.0f, 0);
        EXPECT_FLOAT_EQ(call<float>("EntityY", a, 0), 2) << "the child's keys are the root's";
        EXPECT_FLOAT_EQ(call<float>("EntityY", b, 0), 0) << "no keys: left alone";
        EXPECT_EQ(call<int>("AnimLength", root), 4);
        EXPECT_EQ(call<int>("AnimSeq", root), 0);
        call("SetAnimTime", root, 1.0f, 1);
        EXPECT_EQ(call<int>("AnimSeq", root), 1);
        EXPECT_FLOAT_EQ(call<float>("EntityY", a, 0), 2) << "sequence 1 has no keys for it";
        // The load fails, and 0 is returned rather than a new sequence number such as 2.
        EXPECT_EQ(call<int>("LoadAnimSeq", root, text("missing.x")), 0)
            << "a failed load is not reported as a new sequence";
        call("SetAnimTime", root, 1.0f, 2);
        EXPECT_EQ(call<int>("AnimSeq", root), 1) << "nor does it add one";
    });
}

TEST(AnimationCommands, SetAnimTimeWrapsIntoTheSequenceAndStopsPlaying) {
    struct Case {
        float time;
        float expectedTime;
    };
    // Times wrap into the sequence's 10 frames: 25 becomes 5, -2 becomes 8, and 10 becomes 0.
    const Case cases[] = {{25, 5}, {-2, 8}, {3, 3}, {10, 0}};
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int e = movingPivot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.time);
            // Playing starts first, so that each case shows SetAnimTime stopping it.
            call("Animate", e, 1, 1.0f, 0, 0.0f);
            call("SetAnimTime", e, c.time, 0);
            EXPECT_EQ(call<int>("Animating", e), 0);
            EXPECT_FLOAT_EQ(call<float>("AnimTime", e), c.expectedTime);
            EXPECT_NEAR(x(e), c.expectedTime, 1e-5f);
        }
        // The time and pose from the last case (10 wrapped to 0) stay as they are.
        call("SetAnimTime", e, 0.0f, 1);
        EXPECT_FLOAT_EQ(call<float>("AnimTime", e), 0) << "no sequence 1: nothing changes";
        EXPECT_NEAR(x(e), 0, 1e-5f);
    });
}

TEST(AnimationCommands, AnimateStartsAtTheEndForNegativeSpeedsAndPosesAtSpeedZero) {
    struct Case {
        int mode;
        float speed;
        int sequence;
        float transition;
        int animating;
        float time;
    };
    // Each case starts from time 4. Mode 3 at speed -1 starts at frame 10. Speed 0 poses at frame
    // 0 without playing. A transition still starts at 0. Sequences 3 and -1 are missing, so the
    // time stays at 4 and nothing plays.
    const Case cases[] = {
        {1, 1, 0, 0, 1, 0}, {3, -1, 0, 0, 1, 10}, {2, 0, 0, 0, 0, 0},
        {1, 1, 0, 5, 1, 0}, {1, 1, 3, 0, 0, 4},   {1, 1, -1, 0, 0, 4},
    };
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int e = movingPivot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mode * 100 + c.sequence);
            call("SetAnimTime", e, 4.0f, 0);
            call("Animate", e, c.mode, c.speed, c.sequence, c.transition);
            EXPECT_EQ(call<int>("Animating", e), c.animating);
            EXPECT_FLOAT_EQ(call<float>("AnimTime", e), c.time);
        }
        // Mode 0 and speed 0 stop where the animation stands.
        call("Animate", e, 1, 1.0f, 0, 0.0f);
        call("SetAnimTime", e, 6.0f, 0);
        call("Animate", e, 1, 1.0f, 0, 0.0f);
        call("Animate", e, 0, 0.0f, 0, 0.0f);
        EXPECT_EQ(call<int>("Animating", e), 0);
        // x 0 shows the restart put the pose back at frame 0 after time 6, and mode 0 left it
        // there.
        EXPECT_FLOAT_EQ(x(e), 0);
    });
}

TEST(AnimationCommands, ExtractAnimSeqCopiesAFrameRangeOrMakesNothing) {
    struct Case {
        int first, last, sequence;
        int expected;
    };
    // A range copied from sequence 0 becomes sequence 1, and a range copied from that becomes 2.
    // An empty or reversed range, or a missing source sequence, makes nothing and gives -1.
    const Case cases[] = {
        {0, 10, 0, 1}, {2, 6, 1, 2}, {4, 4, 0, -1}, {6, 2, 0, -1}, {0, 5, 7, -1}, {0, 5, -1, -1},
    };
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        const int e = movingPivot();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.first * 100 + c.last);
            EXPECT_EQ(call<int>("ExtractAnimSeq", e, c.first, c.last, c.sequence), c.expected);
        }
        call("SetAnimTime", e, 3.0f, 1);
        EXPECT_EQ(call<int>("AnimLength", e), 10);
        EXPECT_NEAR(x(e), 3, 1e-5f) << "the whole range copies the keys";
        call("SetAnimTime", e, 1.0f, 2);
        EXPECT_EQ(call<int>("AnimLength", e), 4);
        // Sequence 2's length is 6 - 2 = 4.
        EXPECT_NEAR(x(e), 3, 1e-5f) << "keys only at 0 and 10: none inside 2..6, pose kept";
        call("SetAnimTime", e, 1.0f, 3);
        EXPECT_EQ(call<int>("AnimSeq", e), 2) << "no sequence 3 was made";
    });
}

TEST(AnimationCommands, PlayingASequenceThatIsMissingEndsTheProgramEvenWithoutADebugger) {
    struct Case {
        const char* message;
        std::function<void(int)> command;
    };
    const Case cases[] = {
        {"Entity has no animation", [](int e) { call("Animate", e, 1, 1.0f, 0, 0.0f); }},
        {"Entity has not animation", [](int e) { call("SetAnimTime", e, 1.0f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (bool debugger : {true, false}) {
            const BodyRun run = runBody(
                [&] {
                    open3DMode();
                    c.command(pivot());
                },
                debugger);
            // Without sequences, both commands stop the run in both modes; only with the debugger
            // is the error text checked.
            EXPECT_FALSE(run.ended);
            if (debugger) {
                EXPECT_EQ(run.errors, std::vector<std::string>{std::string("error ") + c.message});
            }
        }
    }
}

} // namespace
