// Choosing a reader by extension, the conversions of the extensions, and the model
// loading commands' checks and failures.

#include "command_test_support.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/model_loading.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelLoading, OnlyAnExactKnownExtensionAfterTheLastDotChoosesAReader) {
    const char* const names[] = {"model",         "model.X",       "model.3DS", "model.E3D",
                                 "models.x/file", "model.e3d.bak", "model."};
    withAndWithoutDebugger([&](bool) {
        open3DMode();
        for (const char* name : names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(call<int>("LoadMesh", text(name), 0), 0);
            EXPECT_EQ(call<int>("LoadAnimMesh", text(name), 0), 0);
        }
        EXPECT_EQ(loaderMatrices().size(), 2u) << "no entry for an extension no reader takes";
    });
}

TEST(ModelLoading, AnExtensionWithoutAConversionGetsTheIdentityWhenLoaded) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        EXPECT_EQ(loaderMatrices().count("e3d"), 0u);
        EXPECT_EQ(call<int>("LoadMesh", text("missing.e3d"), 0), 0);
        ASSERT_EQ(loaderMatrices().count("e3d"), 1u);
        const Transform& entry = loaderMatrices().at("e3d");
        EXPECT_EQ(entry.matrix.i.x + entry.matrix.j.y + entry.matrix.k.z, 3);
        EXPECT_EQ(entry.matrix.i.y + entry.matrix.j.x + entry.position.z, 0);
    });
}

TEST(ModelLoading, AThreeDModeOpensWithTheDefaultConversionsAndClosesWithNone) {
    withAndWithoutDebugger([](bool) {
        call("LoaderMatrix", text("obj"), 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(loaderMatrices().count("obj"), 1u);
        open3DMode();
        EXPECT_EQ(loaderMatrices().count("obj"), 0u) << "made before the 3D mode: gone";
        ASSERT_EQ(loaderMatrices().size(), 2u);
        const Transform& x = loaderMatrices().at("x");
        EXPECT_EQ(x.matrix.j.y, 1);
        const Transform& threeDS = loaderMatrices().at("3ds");
        EXPECT_EQ(threeDS.matrix.j.z, 1) << "y goes to z";
        EXPECT_EQ(threeDS.matrix.k.y, 1) << "z goes to y";
        EXPECT_EQ(threeDS.matrix.j.y + threeDS.matrix.k.z, 0);
        call("EndGraphics");
        EXPECT_TRUE(loaderMatrices().empty());
    });
}

TEST(ModelLoading, LoaderMatrixReplacesTheEntryOfTheExtensionAsWritten) {
    withAndWithoutDebugger([](bool) {
        open3DMode();
        call("LoaderMatrix", text("x"), -1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 3.0f);
        call("LoaderMatrix", text(".X"), 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 12.0f, 13.0f);
        ASSERT_EQ(loaderMatrices().count(".X"), 1u) << "kept as given";
        const Transform& x = loaderMatrices().at("x");
        EXPECT_EQ(x.matrix.i.x, -1);
        EXPECT_EQ(x.matrix.j.y, 2);
        EXPECT_EQ(x.matrix.k.z, 3);
        const Transform& other = loaderMatrices().at(".X");
        EXPECT_EQ(other.matrix.i.y, 6) << "the first three numbers are the first row";
        EXPECT_EQ(other.matrix.j.z, 10);
        EXPECT_EQ(other.matrix.k.x, 11);
        EXPECT_EQ(other.position.x + other.position.y + other.position.z, 0);
    });
}

TEST(ModelLoading, LoadsCheckTheModeAndTheParentWithADebugger) {
    for (const char* command : {"LoadMesh", "LoadAnimMesh"}) {
        SCOPED_TRACE(command);
        expectCheckedOnlyWithADebugger([&] { call<int>(command, text("missing.e3d"), 0); },
                                       "3D Graphics mode not set");
        expectCheckedOnlyWithADebugger(
            [&] {
                open3DMode();
                call<int>(command, text("missing.e3d"), 12345);
            },
            "Parent entity does not exist");
    }
}

} // namespace
