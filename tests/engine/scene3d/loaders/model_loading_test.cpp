// Choosing a reader by extension, the conversions of the extensions, and the model
// loading commands' checks and failures.

#include "byte_writer.h"
#include "command_test_support.h"
#include "core/boundary/command_stack.h"
#include "model_writers/eb3d_writer.h"
#include "model_writers/three_ds_writer.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/model_loading.h"
#include "scratch_folder.h"
#include "stack_depth.h"
#include "x_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Model files of one chain of entities, the given number of levels deep: in EB3D each node
// inside the one before, in .3ds each keyframer node naming the one before as its parent,
// in .x each frame inside the one before.
std::vector<uint8_t> nestedE3D(int levels) {
    eb3d::Eb3dChunkBuilder out;
    out.begin("EB3D");
    out.putInt(1);
    for (int level = 0; level < levels; ++level) {
        out.begin("NODE");
        out.putString("n");
        for (float f : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) out.putFloat(f);
    }
    for (int level = 0; level <= levels; ++level) out.end();
    return out.bytes();
}

std::vector<uint8_t> chained3DS(int levels) {
    three_ds::Keyframer keyframer;
    for (int level = 1; level <= levels; ++level) {
        three_ds::KeyframerNode dummy;
        dummy.name = "$$$DUMMY";
        dummy.instanceName = "n";
        // Two numbers are enough: a node's number is taken again once its child has named it.
        dummy.nodeId = static_cast<uint16_t>(level % 2);
        if (level > 1) dummy.parentId = static_cast<uint16_t>((level - 1) % 2);
        keyframer.nodes.push_back(dummy);
    }
    three_ds::Model model;
    model.keyframer = keyframer;
    return three_ds::modelBytes(model);
}

// The deepest frame holds a textured triangle, whose mesh, material list, material and
// texture name nest four data objects deeper than the frames. The fixture writer gives the
// triangle's file; the frames' own tokens go around its objects, after its header.
std::vector<uint8_t> nestedFrames(int levels, bool binary) {
    const XObjectSpec triangle =
        xMesh("", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}},
              {xMeshMaterialList(1, {0},
                                 {xMaterial("", {1, 1, 1, 1}, 0, {0, 0, 0}, {0, 0, 0},
                                            {xTextureFilename("missing.bmp")})})});
    const XFileSpec inner{{}, {triangle}};
    const std::vector<uint8_t> file = binary ? xBinaryFile(inner) : xTextFile(inner);
    constexpr long headerSize = 16; // "xof 0302txt 0032"
    std::vector<uint8_t> open, close;
    if (binary) {
        for (const std::string name : {"Frame", "n"}) {
            put16(open, 1); // a name token
            put32(open, static_cast<uint32_t>(name.size()));
            open.insert(open.end(), name.begin(), name.end());
        }
        put16(open, 10);  // {
        put16(close, 11); // }
    } else {
        const std::string frame = "Frame n {\n", end = "}\n";
        open.assign(frame.begin(), frame.end());
        close.assign(end.begin(), end.end());
    }
    std::vector<uint8_t> out(file.begin(), file.begin() + headerSize);
    for (int level = 1; level <= levels; ++level) out.insert(out.end(), open.begin(), open.end());
    out.insert(out.end(), file.begin() + headerSize, file.end());
    for (int level = 1; level <= levels; ++level) out.insert(out.end(), close.begin(), close.end());
    return out;
}

std::vector<uint8_t> nestedTextX(int levels) { return nestedFrames(levels, false); }
std::vector<uint8_t> nestedBinaryX(int levels) { return nestedFrames(levels, true); }

// A format of those chains and the file it is written to; the .3ds and .x readers make a
// root above the file's entities.
struct ChainFormat {
    const char* file;
    std::vector<uint8_t> (*chain)(int levels);
    int readerRoots;
};
const ChainFormat chainFormats[] = {{"chain.e3d", nestedE3D, 0},
                                    {"chain.3ds", chained3DS, 1},
                                    {"chain.x", nestedTextX, 1},
                                    {"binary.x", nestedBinaryX, 1}};

int rootCount() {
    int count = 0;
    for (Entity* root = Entity::getFirstRoot(); root; root = root->getNextSibling()) ++count;
    return count;
}

int levelsOf(Entity* entity) {
    int levels = 0;
    for (; entity; entity = entity->getFirstChild()) ++levels;
    return levels;
}

// Loads a chain whose tree has the given levels both ways, copies, updates, draws and
// frees it.
void loadWalkAndFree(const std::string& path, int levels) {
    const int before = rootCount();
    const int animated = call<int>("LoadAnimMesh", text(path), 0);
    const int collapsed = call<int>("LoadMesh", text(path), 0);
    EXPECT_EQ(MeshLoader::openBuilds(), 0);
    ASSERT_NE(animated, 0);
    ASSERT_NE(collapsed, 0);
    EXPECT_EQ(levelsOf(entityAt(animated)), levels);
    const int copy = call<int>("CopyEntity", animated, 0);
    EXPECT_EQ(levelsOf(entityAt(copy)), levels);
    call("UpdateWorld", 1.0f);
    call("RenderWorld", 1.0f);
    for (int model : {copy, animated, collapsed}) call("FreeEntity", model);
    EXPECT_EQ(rootCount(), before);
}

// The readers, and every later walk of a model's tree, go a call deeper per level: a file
// nested deeper than a model may be is refused whole, as other unreadable files are.
TEST(ModelLoading, ModelsUpToTheDeepestTreeLoadAndDeeperOnesAreRefusedWhole) {
    struct Case {
        int levels; // of the file
        bool loads;
    };
    const Case cases[] = {{maxModelDepth, true}, {maxModelDepth + 1, false}, {100000, false}};
    ScratchFolder folder;
    withAndWithoutDebugger([&](bool) {
        open3DModeWithMeshes();
        call<int>("CreateCamera", 0);
        for (const ChainFormat& format : chainFormats)
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(format.file) + ", " + std::to_string(c.levels) +
                             " levels");
                const std::string path = folder.file(format.file);
                ASSERT_TRUE(saveBytes(path, format.chain(c.levels)));
                if (c.loads) {
                    loadWalkAndFree(path, format.readerRoots + c.levels);
                    continue;
                }
                const int before = rootCount();
                EXPECT_EQ(call<int>("LoadAnimMesh", text(path), 0), 0);
                EXPECT_EQ(call<int>("LoadMesh", text(path), 0), 0);
                EXPECT_EQ(MeshLoader::openBuilds(), 0);
                EXPECT_EQ(rootCount(), before) << "nothing of the model is left";
            }
    });
}

// A command starts only while the stack's headroom is left (command_stack.h), and the
// deepest models need less: a program already deep in a recursion still loads, copies,
// draws and frees them. With less left the first load is refused before it runs, and the
// run ends with the error.
TEST(ModelLoading, TheDeepestModelsLoadWithTheCommandHeadroomLeftAndAreRefusedWithLess) {
    ScratchFolder folder;
    for (const ChainFormat& format : chainFormats)
        ASSERT_TRUE(saveBytes(folder.file(format.file), format.chain(maxModelDepth)));
    const auto runWithStackLeft = [&](size_t left) {
        return runBody(
            [&] {
                open3DModeWithMeshes();
                call<int>("CreateCamera", 0);
                callWithStackLeft(left, [&] {
                    for (const ChainFormat& format : chainFormats)
                        loadWalkAndFree(folder.file(format.file),
                                        format.readerRoots + maxModelDepth);
                });
            },
            true);
    };
    // Far more than the calls between the deepest level and the command take.
    constexpr size_t margin = 16 * 1024;

    const BodyRun enough = runWithStackLeft(commandStackHeadroom + margin);
    EXPECT_EQ(enough.errors, std::vector<std::string>());
    EXPECT_TRUE(enough.ended);

    const BodyRun tooLittle = runWithStackLeft(commandStackHeadroom - margin);
    EXPECT_EQ(tooLittle.errors,
              std::vector<std::string>{std::string("error ") + stackOverflowMessage});
    EXPECT_FALSE(tooLittle.ended);
}

} // namespace
