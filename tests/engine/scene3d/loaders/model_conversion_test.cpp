// The flags the .x and .3ds readers derive from a load's conversion.

#include "scene3d/loaders/model_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelConversion, ConvertsWhenAnythingDiffersFromIdentityAndMirrorsWhenItFlips) {
    struct Case {
        const char* name;
        Transform tform;
        bool converting, mirrored;
    };
    // A stray 5e-7 still counts as identity while 2e-6 converts, so the tolerance lies between
    // them; a shift alone also converts.
    const Case cases[] = {
        {"identity", Transform(), false, false},
        {"within the tolerance", Transform(Matrix({1, 5e-7f, 0}, {0, 1, 0}, {0, 0, 1}), Vector()),
         false, false},
        {"beyond it", Transform(Matrix({1, 2e-6f, 0}, {0, 1, 0}, {0, 0, 1}), Vector()), true,
         false},
        {"a shift only", Transform(Matrix(), Vector(0, 0, 1)), true, false},
        {"y and z exchanged", Transform(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), Vector()), true,
         true},
        {"x negated", Transform(Matrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), Vector()), true, true},
        {"a quarter turn", Transform(Matrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}), Vector()), true,
         false},
    };
    // The exchange and the negation have determinant -1 and are mirrored, while the quarter turn
    // has determinant +1 and is not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelConversion conversion(c.tform);
        EXPECT_EQ(conversion.converting, c.converting);
        EXPECT_EQ(conversion.mirrored, c.mirrored);
    }
}

} // namespace
