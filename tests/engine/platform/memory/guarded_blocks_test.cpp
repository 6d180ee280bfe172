// The sanitized engine keeps the blocks that programs address by byte or index in guarded
// blocks: a write one byte past a bank, a picture's pixels or a surface's vertices faults
// at once, whatever the block's size, where the heap's checks (and a bank's spare
// capacity) let it pass. Built against the sanitized engine.
#include "core/banks/eb_bank.h"
#include "platform/memory/guarded_blocks.h"
#include "platform/surface/surface_memory.h"
#include "scene3d/materials/brush.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/meshes/surface.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// A block's last byte and the one past it: writing the first is sound, the second faults.
struct BlockEnd {
    std::string what;
    volatile uint8_t* last;
};

void expectGuardAfter(const BlockEnd& end) {
    end.last[0] = 1;
    EXPECT_DEATH(end.last[1] = 1, "") << end.what;
}

TEST(GuardedBlocks, AWriteOneBytePastABlockFaultsWhateverItsSize) {
    ASSERT_TRUE(blocksGuarded);
    for (const size_t bytes : {size_t(1), size_t(13), size_t(16), size_t(4095), size_t(4097)}) {
        auto* block = static_cast<uint8_t*>(takeGuardedBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        for (size_t k = 0; k < bytes; ++k) ASSERT_EQ(block[k], 0) << bytes << " bytes, byte " << k;
        expectGuardAfter({std::to_string(bytes) + " bytes", block + bytes - 1});
        giveBackGuardedBlock(block, bytes);
    }
}

// A second free of a heap block ends the process in the heap's checks; a guarded block's
// second unmapping would pass unseen.
TEST(GuardedBlocks, ABlockGivenBackTwiceEndsTheProcess) {
    void* block = takeGuardedBlock(24);
    ASSERT_NE(block, nullptr);
    giveBackGuardedBlock(block, 24);
    EXPECT_DEATH(giveBackGuardedBlock(block, 24), "guarded block: given back twice");
    int never = 0;
    EXPECT_DEATH(giveBackGuardedBlock(&never, 4), "guarded block: given back twice");
}

// The kernel hands a range that was just unmapped out again first: a block given back
// stays without access, so that a use of it faults instead of writing into its successor.
TEST(GuardedBlocks, ABlockGivenBackFaultsWhenUsedAfterANewOneIsTaken) {
    auto* block = static_cast<volatile uint8_t*>(takeGuardedBlock(40));
    ASSERT_NE(block, nullptr);
    giveBackGuardedBlock(const_cast<uint8_t*>(block), 40);
    void* successor = takeGuardedBlock(40);
    ASSERT_NE(successor, nullptr);
    EXPECT_DEATH(block[0] = 1, "");
    giveBackGuardedBlock(successor, 40);
}

// What is kept without access is bounded: blocks given back over and over never use up a
// 32-bit address space.
TEST(GuardedBlocks, BlocksGivenBackOverAndOverLeaveTheAddressSpaceFree) {
    constexpr size_t bytes = size_t(1) << 20;
    for (int k = 0; k < 6000; ++k) {
        void* block = takeGuardedBlock(bytes);
        ASSERT_NE(block, nullptr) << "block " << k;
        giveBackGuardedBlock(block, bytes);
    }
}

TEST(GuardedBlocks, ABankEndsAtItsSizeAsItGrowsAndShrinks) {
    ebBank bank(13);
    bank.data[0] = 7;
    expectGuardAfter({"a bank of 13", reinterpret_cast<uint8_t*>(bank.data) + 12});
    for (const int size : {21, 5, 5, 32, 0, 3}) {
        bank.resize(size);
        if (size > 0)
            expectGuardAfter({"resized to " + std::to_string(size),
                              reinterpret_cast<uint8_t*>(bank.data) + size - 1});
        EXPECT_EQ(bank.capacity, size);
    }
    EXPECT_EQ(bank.data[0], 0) << "the bytes it gained after shrinking to 0";
}

TEST(GuardedBlocks, PixelsEndAtTheirLastByte) {
    constexpr size_t bytes = 97 * 3 * 61; // an odd picture of 24-bit pixels
    uint8_t* pixels = takeSurfaceMemory(bytes);
    ASSERT_NE(pixels, nullptr);
    expectGuardAfter({"pixels", pixels + bytes - 1});
    giveBackSurfaceMemory(pixels, bytes);
}

// A surface's vertices grow with room to spare; a vertex setter gives it back before it
// writes, so that the vertex past the last one lies in the guard.
TEST(GuardedBlocks, AVertexSetterFindsTheVerticesEndingAtTheLast) {
    MeshRep rep;
    Surface& surface = *rep.createSurface(Brush());
    for (int k = 0; k < 5; ++k) surface.addVertex(static_cast<float>(k), 0, 0, 0, 0);
    const std::vector<std::function<void()>> setters = {[&] {
                                                            surface.setCoords(4, {1, 2, 3});
                                                        },
                                                        [&] {
                                                            surface.setNormal(4, {0, 1, 0});
                                                        },
                                                        [&] { surface.setColor(4, 0xff00ff00u); },
                                                        [&] { surface.setTexCoords(4, 1, 1, 1); }};
    for (size_t k = 0; k < setters.size(); ++k) {
        surface.addVertex(0, 0, 0, 0, 0);
        setters[k]();
        const auto* last =
            reinterpret_cast<const uint8_t*>(&surface.vertex(surface.vertexCount() - 1));
        expectGuardAfter({"setter " + std::to_string(k),
                          const_cast<uint8_t*>(last) + sizeof(Surface::Vertex) - 1});
    }
}

} // namespace
