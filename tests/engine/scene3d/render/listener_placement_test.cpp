// The listener entity as OpenAL holds it: moved by the program, placed when the world is
// drawn, read back from the sound output that the run opened.

#include "command_test_support.h"
#include "platform/sound/sound_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string textOf(const SoundVector& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

void expectNear(const SoundVector& actual, const SoundVector& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << textOf(actual);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << textOf(actual);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << textOf(actual);
}

struct Placements {
    bool read = false;
    SoundListenerPlacement moved, drawn, hidden, freed;
};

TEST(ListenerPlacement, RenderWorldPlacesTheSoundListenerWhereTheEntityIs) {
    withAndWithoutDebugger([](bool) {
        Placements p;
        open3DMode();
        call("CreateCamera", 0);
        const int ear = call<int>("CreateListener", 0, 1.0f, 1.0f, 1.0f);
        const int body = call<int>("CreatePivot", 0);
        call("PositionEntity", body, 1.0f, 2.0f, 3.0f, 0);
        call("EntityParent", ear, body, 0);

        // A quarter turn to the right about y: forward goes from +z to +x. Then 4 units
        // along the parent's z over an update of 2: a velocity of 2 along z.
        call("TurnEntity", body, 0.0f, -90.0f, 0.0f, 0);
        call("UpdateWorld", 1.0f);
        call("PositionEntity", body, 1.0f, 2.0f, 7.0f, 0);
        call("UpdateWorld", 2.0f);
        p.read = readSoundListener(p.moved);
        call("RenderWorld", 1.0f);
        readSoundListener(p.drawn);

        call("HideEntity", ear);
        call("PositionEntity", body, 0.0f, 0.0f, 0.0f, 0);
        call("RenderWorld", 1.0f);
        readSoundListener(p.hidden);

        call("FreeEntity", body);
        readSoundListener(p.freed);

        ASSERT_TRUE(p.read) << "the run has a sound output";
        expectNear(p.moved.position, {0, 0, 0}, "where it was made until the frame");
        expectNear(p.drawn.position, {1, 2, 7}, "placed by the frame");
        expectNear(p.drawn.velocity, {0, 0, 2}, "the velocity of the last update");
        expectNear(p.drawn.forward, {1, 0, 0}, "facing +x");
        expectNear(p.drawn.up, {0, 1, 0}, "up");
        expectNear(p.hidden.position, {1, 2, 7}, "a hidden listener stays");
        expectNear(p.freed.position, {0, 0, 0}, "freed: the origin");
        expectNear(p.freed.velocity, {0, 0, 0}, "freed: at rest");
        expectNear(p.freed.forward, {0, 0, 1}, "freed: facing +z");
        expectNear(p.freed.up, {0, 1, 0}, "freed: +y up");
    });
}

} // namespace
