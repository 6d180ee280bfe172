/*
 * Checks basic_register: the names it passes to the registration callback, their order, and which
 * entries are data and which are routines. The first four entries are type records whose kinds run
 * from 1 to 4. Every later entry, RuntimeStats included, must have boundary types recorded.
 */
#include "core/boundary/boundary.h"
#include "core/values/basic_commands.h"
#include "core/values/value_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Collects each signature and address that basic_register passes to record, in call order.
std::vector<std::pair<std::string, const void*>> registrations;

void record(const char* signature, const void* address) {
    registrations.emplace_back(signature, address);
}

TEST(BasicModule, RegistersTypeRecordsRoutinesAndRuntimeStatsInLinkOrder) {
    // Cleared so that running the test again does not append to earlier registrations.
    registrations.clear();
    basic_register(record);
    const std::vector<std::string> expected = {
        "_ebIntType",       "_ebFltType",     "_ebStrType",       "_ebCStrType",
        "_ebStrLoad",       "_ebStrRelease",  "_ebStrStore",      "_ebStrCompare",
        "_ebStrConcat",     "_ebStrToInt",    "_ebStrFromInt",    "_ebStrToFloat",
        "_ebStrFromFloat",  "_ebStrConst",    "_ebDimArray",      "_ebUndimArray",
        "_ebArrayBoundsEx", "_ebVecAlloc",    "_ebVecFree",       "_ebVecBoundsEx",
        "_ebObjNew",        "_ebObjDelete",   "_ebObjDeleteEach", "_ebObjRelease",
        "_ebObjStore",      "_ebObjCompare",  "_ebObjNext",       "_ebObjPrev",
        "_ebObjFirst",      "_ebObjLast",     "_ebObjInsBefore",  "_ebObjInsAfter",
        "_ebObjEachFirst",  "_ebObjEachNext", "_ebObjEachFirst2", "_ebObjEachNext2",
        "_ebObjToStr",      "_ebObjToHandle", "_ebObjFromHandle", "_ebNullObjEx",
        "_ebRestore",       "_ebReadInt",     "_ebReadFloat",     "_ebReadStr",
        "_ebAbs",           "_ebSgn",         "_ebMod",           "_ebFAbs",
        "_ebFSgn",          "_ebFMod",        "_ebFPow",          "RuntimeStats",
    };
    std::vector<std::string> names;
    for (const auto& r : registrations) names.push_back(r.first);
    EXPECT_EQ(names, expected);

    // The sizes must match before registrations is indexed by position.
    ASSERT_EQ(registrations.size(), expected.size());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const void* record = registrations[i].second;
        // boundaryTypes gives null for these addresses because they point to data records.
        EXPECT_EQ(boundaryTypes(record), nullptr) << "a data record, not a routine";
        // The records come in kind order, so the i-th one has kind i + 1.
        EXPECT_EQ(static_cast<const TypeDescriptor*>(record)->kind, i + 1);
    }
    for (size_t i = 4; i < registrations.size(); ++i)
        EXPECT_NE(boundaryTypes(registrations[i].second), nullptr) << names[i];
}

} // namespace
