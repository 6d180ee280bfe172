/*
 * Feeds damaged copies of one scene to XFile::parse, in text, binary, and binary-with-64
 * encodings. Every truncation and every single-byte flip must either fail with an error code or
 * give objects that keep the interface's promises. sceneWithATemplate builds the spec and samples
 * encodes it three ways. parseCopy hands the parser storage of exactly the damaged length.
 * expectConsistent walks every reachable data object to check its layout and its references.
 */
#include "platform/xfile/x_file.h"
#include "x_files.h"
#include "x_test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Sample {
    const char* name;
    std::vector<uint8_t> bytes;
};

// The scene with a template of the file's own: declarations, restrictions and strings
// get cut and flipped too.
XFileSpec sceneWithATemplate() {
    XFileSpec spec = sceneSpec();
    // A fixed GUID so the object added below can name this template.
    const XGuid tagId = guidOf("6A1F0006-0000-4000-8000-00000000AB06");
    // bits takes its length from n. The object below therefore gives n as 2 followed by two WORD
    // values.
    spec.templates.push_back(
        {"Tag",
         tagId,
         {{"STRING", "label", {}}, {"DWORD", "n", {}}, {"WORD", "bits", {"n"}}},
         false,
         {"Frame"}});
    // Values in template order: the label "tag", n = 2, then bits 1 and 2, with one empty frame
    // Inner as a child.
    spec.objects.push_back({"Tag",
                            "T",
                            tagId,
                            {xString("tag"), xInteger(2), xInteger(1), xInteger(2)},
                            {xFrame("Inner", {})}});
    return spec;
}

std::vector<Sample> samples() {
    return {{"Text", xTextFile(sceneWithATemplate())},
            {"Binary", xBinaryFile(sceneWithATemplate())},
            {"Binary64", xBinaryFile(sceneWithATemplate(), 64)}};
}

// A copy in storage of exactly its size: reading past it is a fault that the sanitized
// build of these tests stops at.
XFileResult parseCopy(const std::vector<uint8_t>& bytes, size_t size) {
    // size never exceeds bytes.size(). The cast matches the iterator's difference type.
    const std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + static_cast<long>(size));
    return XFile::parse(copy.data(), copy.size());
}

// Recurses only into children that hold data objects. References are not followed, so the set
// holds just the objects the file owns.
void collect(const XDataObject& object, std::set<const XDataObject*>& all) {
    all.insert(&object);
    for (const XChild& child : object.children())
        if (child.dataObject()) collect(*child.dataObject(), all);
}

// Whatever a damaged file parses to must still keep the promises of the interface.
void expectConsistent(const XFile& file) {
    std::set<const XDataObject*> all;
    for (const XDataObject* object : file.objects()) collect(*object, all);
    for (const XDataObject* object : all) {
        EXPECT_TRUE(holdsItsLayout(*object)) << describe(*object);
        for (const XChild& child : object->children()) {
            const XDataObject* target = child.resolve();
            // A child that is not a reference must resolve to its own object. A reference may
            // resolve to null, but if it resolves, its target must be in this file and carry the
            // referenced name.
            if (!child.isReference()) {
                EXPECT_EQ(target, child.dataObject());
            } else if (target) {
                EXPECT_EQ(all.count(target), 1u);
                EXPECT_EQ(target->name(), child.referenceName());
            }
        }
    }
}

// Makes gtest print a sample by its name instead of its bytes.
void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.name; }

class EverySample : public ::testing::TestWithParam<Sample> {};

INSTANTIATE_TEST_SUITE_P(XFile, EverySample, ::testing::ValuesIn(samples()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(EverySample, EveryPrefixFailsOrHoldsWholeObjects) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    // The undamaged file must parse, to give the baseline objects.
    const XFileResult whole = parseCopy(bytes, bytes.size());
    ASSERT_TRUE(whole.file) << whole.errorDetail;
    std::vector<std::string> wholeObjects;
    for (const XDataObject* object : whole.file->objects())
        wholeObjects.push_back(describe(*object));

    size_t failures = 0;
    // Tries every proper prefix, including the empty one.
    for (size_t size = 0; size < bytes.size(); ++size) {
        const XFileResult result = parseCopy(bytes, size);
        if (!result.file) {
            EXPECT_NE(result.error, XFileError::None) << "prefix of " << size;
            ++failures;
            continue;
        }
        // Only a cut after a top-level object parses: the objects before it, unchanged.
        const auto& objects = result.file->objects();
        // A cut cannot add objects.
        ASSERT_LE(objects.size(), wholeObjects.size()) << "prefix of " << size;
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(describe(*objects[i]), wholeObjects[i]) << "prefix of " << size;
    }
    // Over nine tenths of prefixes must fail. A 1000-byte sample needs more than 900 failures.
    EXPECT_GT(failures, bytes.size() * 9 / 10);
}

TEST_P(EverySample, FlippedBytesFailOrGiveConsistentObjects) {
    const std::vector<uint8_t>& bytes = GetParam().bytes;
    size_t parsed = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Four flips per byte: the lowest bit, a middle bit, the top bit, and all bits. Each one
        // is applied to a fresh copy, so only that byte differs.
        for (uint8_t mask : {0x01, 0x10, 0x80, 0xFF}) {
            std::vector<uint8_t> changed = bytes;
            changed[at] ^= mask;
            const XFileResult result = parseCopy(changed, changed.size());
            if (!result.file) {
                EXPECT_NE(result.error, XFileError::None);
                continue;
            }
            ++parsed;
            // The trace names the byte and mask for any consistency failure below.
            SCOPED_TRACE("byte " + std::to_string(at) + " flipped by " + std::to_string(mask));
            expectConsistent(*result.file);
        }
    }
    // Flips inside values leave a file that parses: the checks above saw some.
    EXPECT_GT(parsed, 0u);
}

} // namespace
