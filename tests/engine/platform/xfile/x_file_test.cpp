/*
 * Exercises the X file reader end to end: scene and template specs are written as bytes by the
 * helper writers in four formats (text or binary, with 32-bit or 64-bit floats), parsed back, and
 * the resulting objects, children, data blocks, strings and references are compared with what the
 * spec says. The EveryFormat fixture runs each spec-based test once per format, so all four
 * encodings must agree. Other tests feed hand-written text to parseText, or binary tokens
 * assembled by BinaryBytes to parseBytes, to reach spellings and faults the writers never produce.
 * Expected data blocks are built with DataBytes and compared byte for byte, and every fault test
 * checks the XFileError kind rather than just failure.
 */
#include "platform/xfile/x_file.h"
#include "scratch_folder.h"
#include "x_files.h"
#include "x_test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

using namespace xTemplates;

// Version 0302, text format, 32-bit floats; hand-written bodies in the text tests are appended to
// this header.
const char* const textHeader = "xof 0302txt 0032\n";

// One writer configuration: whether to emit binary tokens and whether reals are written as 32-bit
// or 64-bit floats.
struct Format {
    const char* name;
    bool binary;
    int floatBits;
};

// Order matters: the float-narrowing test picks these entries by index, so a new entry must go at
// the end.
const Format formats[] = {
    {"Text", false, 32}, {"Text64", false, 64}, {"Binary", true, 32}, {"Binary64", true, 64}};

// gtest finds this overload by argument-dependent lookup, so failure messages print the format's
// name instead of the raw bytes of the struct.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

// Picks the writer from the binary flag and passes the float size through, so one spec becomes the
// bytes of any of the four formats.
std::vector<uint8_t> written(const XFileSpec& spec, const Format& format) {
    return format.binary ? xBinaryFile(spec, format.floatBits) : xTextFile(spec, format.floatBits);
}

// "Type name" a line, children indented, references as {name}.
std::string outline(const XDataObject& object, const std::string& indent = "") {
    std::string text = indent + object.templateName();
    // Unnamed objects show only their template name, as the inline Material under the material
    // list does in the expected scene outline.
    if (!object.name().empty()) text += " " + object.name();
    text += "\n";
    // A reference is printed one space deeper than its parent, the same depth as a data child, and
    // is not followed; only data children recurse.
    for (const XChild& child : object.children())
        text += child.isReference() ? indent + " {" + child.referenceName() + "}\n"
                                    : outline(*child.dataObject(), indent + " ");
    return text;
}

// Parameterised over the formats table, so each TEST_P below runs once per encoding.
class EveryFormat : public ::testing::TestWithParam<Format> {
protected:
    // Writes the spec in the current format and parses it back; EXPECT rather than ASSERT lets the
    // error detail and offset be reported while the caller still receives the (possibly null) file
    // and checks it itself.
    std::unique_ptr<XFile> read(const XFileSpec& spec) {
        XFileResult result = parseBytes(written(spec, GetParam()));
        EXPECT_EQ(result.error, XFileError::None)
            << result.errorDetail << " at byte " << result.errorOffset;
        return std::move(result.file);
    }
};

// The name generator turns each parameter into its format name, so test names end in Text, Text64,
// Binary or Binary64 rather than an index.
INSTANTIATE_TEST_SUITE_P(XFile, EveryFormat, ::testing::ValuesIn(formats),
                         [](const auto& info) { return std::string(info.param.name); });

// objects() holds only the top-level objects; outline supplies the nesting, so this one string
// checks file order, parent links, references and unnamed children at once.
TEST_P(EveryFormat, ObjectsComeInFileOrderWithTheirChildren) {
    const auto file = read(sceneSpec());
    ASSERT_TRUE(file);
    std::string all;
    for (const XDataObject* object : file->objects()) all += outline(*object);
    EXPECT_EQ(all, "Material Red\n"
                   " TextureFilename\n"
                   "Frame Root\n"
                   " FrameTransformMatrix\n"
                   " Frame Arm\n"
                   "  FrameTransformMatrix\n"
                   "  Mesh ArmMesh\n"
                   "   MeshMaterialList\n"
                   "    {Red}\n"
                   "    Material\n"
                   "     TextureFilename\n"
                   "   MeshTextureCoords\n"
                   "   MeshNormals\n"
                   "   MeshVertexColors\n"
                   "AnimationSet Walk\n"
                   " Animation ArmTrack\n"
                   "  {Arm}\n"
                   "  AnimationKey\n"
                   "  AnimationKey\n"
                   " Animation\n"
                   "  AnimationKey\n"
                   "  {Root}\n");
}

// Each case names one object of the scene and the exact bytes its data block must hold under its
// template's layout.
TEST_P(EveryFormat, DataBlocksAreLaidOutAsTheTemplatesSay) {
    const auto file = read(sceneSpec());
    ASSERT_TRUE(file);
    // These indices rely on the top-level order Red, Root, Walk that the outline test pins down.
    const XDataObject& red = *file->objects()[0];
    const XDataObject& root = *file->objects()[1];
    const XDataObject& walk = *file->objects()[2];
    // Each lookup is asserted before the next one dereferences its result.
    const XDataObject* arm = childOf(root, Frame);
    ASSERT_TRUE(arm);
    const XDataObject* mesh = childOf(*arm, Mesh);
    ASSERT_TRUE(mesh);
    const XDataObject* list = childOf(*mesh, MeshMaterialList);
    ASSERT_TRUE(list);
    const XDataObject* blue = childOf(*list, Material);
    ASSERT_TRUE(blue);
    const XDataObject* armTrack = childOf(walk, Animation);
    ASSERT_TRUE(armTrack);

    // The string list defaults to empty, so only templates with STRING members need to give it.
    struct Case {
        const char* what;
        const XDataObject* object;
        XGuid templateId;
        DataBytes expected;
        std::vector<std::string> strings = {};
    };
    // String members take a DWORD slot in the data holding an index into strings(), which is why
    // the texture name's block is the single DWORD 0. The mesh case shows counts inline: 5
    // vertices give 15 floats, then 2 faces as 3;0,1,2 and 4;0,2,3,4. The vertex colours give
    // count 2, then each IndexedColor as an index DWORD and four floats. The rotation keys give
    // key type 0, key count 2, then each timed key as time, value count 4 and four floats.
    const Case cases[] = {
        {"material", &red, Material, DataBytes().floats({1, 0, 0, 1, 20, 1, 1, 1, 0, 0, 0})},
        {"texture name",
         childOf(red, TextureFilename),
         TextureFilename,
         DataBytes().dwords({0}),
         {"textures\\red bricks.bmp"}},
        {"identity matrix", childOf(root, FrameTransformMatrix), FrameTransformMatrix,
         DataBytes().floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"arm matrix", childOf(*arm, FrameTransformMatrix), FrameTransformMatrix,
         DataBytes().floats({1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 2.5f, 0.1f, -3, 1})},
        {"mesh", mesh, Mesh,
         DataBytes()
             .dwords({5})
             .floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5f, 0.5f, 1})
             .dwords({2, 3, 0, 1, 2, 4, 0, 2, 3, 4})},
        {"material list", list, MeshMaterialList, DataBytes().dwords({2, 2, 0, 1})},
        {"inline material", blue, Material,
         DataBytes().floats({0, 0, 1, 0, 5, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f, 0.1f})},
        {"texture coordinates", childOf(*mesh, MeshTextureCoords), MeshTextureCoords,
         DataBytes().dwords({5}).floats({0, 0, 1, 0, 1, 1, 0, 1, 0.5f, 0.5f})},
        {"normals", childOf(*mesh, MeshNormals), MeshNormals,
         DataBytes()
             .dwords({5})
             .floats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0.6f, 0.8f})
             .dwords({2, 3, 0, 1, 2, 4, 0, 2, 3, 4})},
        {"vertex colours", childOf(*mesh, MeshVertexColors), MeshVertexColors,
         DataBytes().dwords({2, 0}).floats({1, 0, 0, 1}).dwords({4}).floats({0, 1, 0, 0.5f})},
        {"rotation keys", childOf(*armTrack, AnimationKey), AnimationKey,
         DataBytes()
             .dwords({0, 2, 0, 4})
             .floats({1, 0, 0, 0})
             .dwords({10, 4})
             .floats({0.5f, 0.5f, 0.5f, 0.5f})},
        {"frame", &root, Frame, DataBytes()},
    };
    // SCOPED_TRACE labels any failure with the case name; the object is asserted first because a
    // childOf lookup inside the table may have yielded null.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.object);
        EXPECT_EQ(c.object->templateId(), c.templateId);
        EXPECT_EQ(c.object->data(), c.expected.bytes());
        EXPECT_EQ(c.object->strings(), c.strings);
    }
}

TEST_P(EveryFormat, ReferencesResolveToTheObjectsTheyName) {
    const auto file = read(sceneSpec());
    ASSERT_TRUE(file);
    const XDataObject& red = *file->objects()[0];
    const XDataObject& root = *file->objects()[1];
    const XDataObject& walk = *file->objects()[2];
    const XDataObject* mesh = childOf(*childOf(root, Frame), Mesh);
    const XDataObject* list = childOf(*mesh, MeshMaterialList);

    // A by-name child carries only the name: it has no object of its own, and resolve() finds the
    // top-level object called Red.
    const XChild& byName = list->children()[0];
    EXPECT_TRUE(byName.isReference());
    EXPECT_EQ(byName.referenceName(), "Red");
    EXPECT_EQ(byName.dataObject(), nullptr);
    EXPECT_EQ(byName.resolve(), &red);

    // An inline child has an empty reference name and resolves to itself, so callers may call
    // resolve() on any child without checking its kind.
    const XChild& inlineMaterial = list->children()[1];
    EXPECT_FALSE(inlineMaterial.isReference());
    EXPECT_EQ(inlineMaterial.referenceName(), "");
    EXPECT_EQ(inlineMaterial.resolve(), inlineMaterial.dataObject());

    // A nested frame is found as well as a top-level one.
    EXPECT_EQ(walk.children()[0].dataObject()->children()[0].resolve(), childOf(root, Frame));
    // The second Animation in Walk is unnamed; its second child is the reference {Root}, which
    // resolves to the top-level frame.
    EXPECT_EQ(walk.children()[1].dataObject()->children()[1].resolve(), &root);
}

// The text file written with the writer's defaults is the baseline; describe renders a whole
// parsed file, so any difference between a format and the text file shows up as a string mismatch.
TEST_P(EveryFormat, AgreesWithTheTextFileInEveryByte) {
    const XFileResult text = parseBytes(xTextFile(sceneSpec()));
    ASSERT_TRUE(text.file);
    const auto file = read(sceneSpec());
    ASSERT_TRUE(file);
    EXPECT_EQ(describe(*file), describe(*text.file));
}

// Every value kind, signed values given as 32-bit patterns, a string, arrays sized by an
// earlier member and by constants, a member of a standard template type, and a template
// of the file used as the element type of another's array.
XFileSpec declaredTemplatesSpec() {
    // Fresh identifiers that no standard template uses, so these templates can only come from the
    // file's own declarations.
    const XGuid sampleId = guidOf("6A1F0001-0000-4000-8000-00000000AB01");
    const XGuid rigId = guidOf("6A1F0002-0000-4000-8000-00000000AB02");
    // Members are type, name and array dimensions; a dimension is either a number or the name of
    // an earlier DWORD member, so grid is 2 by n, which comes to 4 WORDs when n is 2.
    XTemplateSpec sample{"Sample",
                         sampleId,
                         {{"CHAR", "c", {}},
                          {"UCHAR", "u", {}},
                          {"SWORD", "s", {}},
                          {"SDWORD", "d", {}},
                          {"WORD", "w", {}},
                          {"DOUBLE", "wide", {}},
                          {"STRING", "label", {}},
                          {"DWORD", "n", {}},
                          {"FLOAT", "values", {"n"}},
                          {"WORD", "grid", {"2", "n"}},
                          {"Vector", "offset", {}}},
                         true,
                         {}};
    // Rig's array of Sample is sized by its own count member, and its list names the templates of
    // the two children attached to the object below.
    XTemplateSpec rig{"Rig",
                      rigId,
                      {{"DWORD", "count", {}}, {"Sample", "samples", {"count"}}},
                      false,
                      {"Sample", "Frame"}};
    const auto sampleValues = [](const std::string& label) {
        // Signed and narrow types are given as 32-bit patterns: 0xFFFFFFFF becomes the CHAR byte
        // 0xFF, and 0xFFFF8000 becomes the SWORD 0x8000, which is -32768. The remaining values
        // follow the member order, ending with the count 2, two FLOATs, four grid WORDs and the
        // Vector.
        return std::vector<XValueSpec>{xInteger(0xFFFFFFFF),
                                       xInteger(200),
                                       xInteger(0xFFFF8000),
                                       xInteger(0x80000000),
                                       xInteger(65535),
                                       xFloat(0.25),
                                       xString(label),
                                       xInteger(2),
                                       xFloat(1.5),
                                       xFloat(2.5),
                                       xInteger(1),
                                       xInteger(2),
                                       xInteger(3),
                                       xInteger(4),
                                       xFloat(1),
                                       xFloat(2),
                                       xFloat(3)};
    };
    // The values start with count 2; the two samples' values are appended after it, in member
    // order, as the array elements.
    XObjectSpec rigObject{"Rig", "R", std::nullopt, {xInteger(2)}, {}};
    for (const char* label : {"first", "second"})
        for (const XValueSpec& value : sampleValues(label)) rigObject.values.push_back(value);
    // The loose Sample child has its own data block and string list, independent of the Rig's.
    rigObject.children = {{"Sample", "Loose", std::nullopt, sampleValues("loose"), {}},
                          xFrame("Bone", {})};
    return {{sample, rig}, {rigObject}};
}

// Mirrors the Sample layout: CHAR and UCHAR take one byte each, SWORD and WORD two, DOUBLE eight,
// and the STRING member a DWORD index into the object's strings.
DataBytes& sampleBytes(DataBytes& bytes, uint32_t stringIndex) {
    return bytes.uchars({0xFF, 200})
        .words({0x8000})
        .dwords({0x80000000})
        .words({65535})
        .real(0.25)
        .dwords({stringIndex, 2})
        .floats({1.5f, 2.5f})
        .words({1, 2, 3, 4})
        .floats({1, 2, 3});
}

TEST_P(EveryFormat, TemplatesThatAFileDeclaresAreReadByTheirMembers) {
    const auto file = read(declaredTemplatesSpec());
    ASSERT_TRUE(file);
    // The loose Sample and the Frame are children of the Rig, not top-level objects, so exactly
    // one object is listed.
    ASSERT_EQ(file->objects().size(), 1u);
    const XDataObject& rig = *file->objects()[0];
    EXPECT_EQ(rig.templateName(), "Rig");
    EXPECT_EQ(rig.templateId(), guidOf("6A1F0002-0000-4000-8000-00000000AB02"));
    DataBytes expected;
    expected.dwords({2});
    // String indices count through the Rig's strings in file order: 0 for "first", 1 for "second".
    sampleBytes(expected, 0);
    sampleBytes(expected, 1);
    EXPECT_EQ(rig.data(), expected.bytes());
    EXPECT_EQ(rig.strings(), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(rig.children().size(), 2u);
    const XDataObject& loose = *rig.children()[0].dataObject();
    DataBytes looseBytes;
    // The child's string index restarts at 0 because indices are per object.
    EXPECT_EQ(loose.data(), sampleBytes(looseBytes, 0).bytes());
    EXPECT_EQ(loose.strings(), std::vector<std::string>{"loose"});
}

// Two frames share the name A; an identifier on a reference selects between them, and a plain
// reference takes the first.
TEST_P(EveryFormat, AReferenceWithAnIdentifierChoosesAmongObjectsOfOneName) {
    const XGuid first = guidOf("11111111-0000-0000-0000-000000000001");
    const XGuid second = guidOf("11111111-0000-0000-0000-000000000002");
    const XGuid unknown = guidOf("11111111-0000-0000-0000-000000000003");
    XObjectSpec a1 = xFrame("A", {});
    a1.id = first;
    XObjectSpec a2 = xFrame("A", {});
    a2.id = second;
    // Reference specs are plain name references; setting the id adds an identifier that must also
    // match.
    XObjectSpec toSecond = xReference("A");
    toSecond.id = second;
    XObjectSpec toUnknown = xReference("A");
    toUnknown.id = unknown;
    XFileSpec spec;
    // Later is declared after Holder, so resolution has to see the whole file and not only what
    // precedes the reference.
    spec.objects = {a1, a2,
                    xFrame("Holder", {xReference("A"), toSecond, xReference("Later"),
                                      xReference("Missing"), toUnknown}),
                    xFrame("Later", {})};
    const auto file = read(spec);
    ASSERT_TRUE(file);
    const auto& objects = file->objects();
    const auto& refs = objects[2]->children();
    ASSERT_EQ(refs.size(), 5u);
    EXPECT_EQ(refs[0].resolve(), objects[0]) << "the first of the name in file order";
    EXPECT_EQ(refs[1].resolve(), objects[1]);
    EXPECT_EQ(refs[2].resolve(), objects[3]) << "an object later in the file";
    // A name with no object resolves to null rather than failing the parse.
    EXPECT_EQ(refs[3].resolve(), nullptr);
    // A matching name with an identifier no object has also gives null; it does not fall back to
    // the first object named A.
    EXPECT_EQ(refs[4].resolve(), nullptr);
}

// Builds a chain of depth frames, F<depth> at the top down to F1, each holding the next; depth 1
// is a lone frame.
XObjectSpec nestedFrames(int depth) {
    XObjectSpec frame = xFrame("F" + std::to_string(depth), {});
    if (depth > 1) frame.children.push_back(nestedFrames(depth - 1));
    return frame;
}

// maxObjectDepth counts the top-level frame: a chain exactly that long parses, one more fails with
// TooDeep and no file.
TEST_P(EveryFormat, ObjectsNestUpToTheDepthLimit) {
    XFileSpec deepest;
    deepest.objects = {nestedFrames(XFile::maxObjectDepth)};
    EXPECT_TRUE(read(deepest));

    XFileSpec tooDeep;
    tooDeep.objects = {nestedFrames(XFile::maxObjectDepth + 1)};
    const XFileResult result = parseBytes(written(tooDeep, GetParam()));
    EXPECT_EQ(result.error, XFileError::TooDeep);
    EXPECT_EQ(result.file, nullptr);
}

TEST_P(EveryFormat, CountsBeyondTheFileFailAtOnce) {
    // Each claim replaces the vertex count of a small mesh. Even 0x10000 vertices of three reals
    // each need far more bytes than this file holds, so the count alone can be judged.
    for (uint32_t claim : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000u}) {
        SCOPED_TRACE(claim);
        XObjectSpec mesh =
            xMesh("M", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}, {});
        // The first value of the mesh spec is the vertex count, so only the claim changes and the
        // four vertices and two faces stay as written.
        mesh.values[0] = xInteger(claim);
        XFileSpec spec;
        spec.objects = {mesh};
        const std::vector<uint8_t> bytes = written(spec, GetParam());
        const XFileResult result = parseBytes(bytes);
        EXPECT_EQ(result.error, XFileError::BadData);
        EXPECT_EQ(result.file, nullptr);
        // At the count, not after reading the rest of the file as vertices.
        EXPECT_LT(result.errorOffset, bytes.size() / 2);
    }
}

// A FLOAT member stays four bytes whatever the file's float size, while a DOUBLE keeps what the
// file can carry.
TEST(XFileFloats, SixtyFourBitFloatsAreNarrowedToFourBytesInDataBlocks) {
    XTemplateSpec pair{"Pair",
                       guidOf("6A1F0003-0000-4000-8000-00000000AB03"),
                       {{"FLOAT", "single", {}}, {"DOUBLE", "wide", {}}},
                       false,
                       {}};
    // The file declares Pair itself, and its single object is unnamed with no identifier; both
    // members get the value 0.1.
    XFileSpec spec{{pair}, {{"Pair", "", std::nullopt, {xFloat(0.1), xFloat(0.1)}, {}}}};
    struct Case {
        Format format;
        double wide; // a file of 32-bit floats cannot hold more of a DOUBLE
    };
    // Only 32-bit binary loses precision: it stores 0.1 as 0.1f, so the DOUBLE holds 0.1f widened.
    // Text keeps the spelling exact in both float sizes, and 64-bit binary stores the double.
    const Case cases[] = {{formats[0], 0.1},
                          {formats[1], 0.1},
                          {formats[2], static_cast<double>(0.1f)},
                          {formats[3], 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format.name);
        const XFileResult result = parseBytes(written(spec, c.format));
        ASSERT_TRUE(result.file);
        EXPECT_EQ(result.file->objects()[0]->data(),
                  DataBytes().floats({0.1f}).real(c.wide).bytes());
    }
}

TEST(XFileFloats, ValuesBeyondFloatRangeBecomeInfinities) {
    // 1e300 and -1e300 fit a double but not a float and so become infinities, while 1e-300
    // underflows to 0; a spelling beyond double range is refused as BadData, as a later fault case
    // shows.
    const XFileResult result =
        parseText(std::string(textHeader) + "Vector { 1e300; -1e300; 1e-300; }");
    ASSERT_TRUE(result.file);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(result.file->objects()[0]->data(),
              DataBytes().floats({infinity, -infinity, 0}).bytes());
}

TEST(XFileText, PunctuationCommentsAndLetterCaseAsWritersUseThem) {
    // Gathers writer habits: a 0303 header, CRLF line ends, lower-case dword and array keywords
    // next to upper-case ones, an open template written as [ ... ], a # comment, reals spelled 0.,
    // +.5 and 2E-1, and object names with dots, dashes or only digits.
    const std::string text = std::string("xof 0303txt 0032\r\n") +
                             "// written by hand\r\n"
                             "template Mesh {\r\n"
                             " <3D82AB44-62DA-11CF-AB39-0020AF71E433>\r\n"
                             " dword nVertices;\r\n"
                             " array Vector vertices[nVertices];\r\n"
                             " DWORD nFaces;\r\n"
                             " ARRAY MeshFace faces[nFaces];\r\n"
                             " [ ... ]\r\n"
                             "}\r\n"
                             "Mesh Box.01-a {  # the name holds dots and dashes\r\n"
                             " 3;\r\n"
                             " -1.5;0.;+.5;,\r\n"
                             " 1e1;2E-1;3;,\r\n"
                             " 0;0;0;;\r\n"
                             " 1;\r\n"
                             " 3;0,1,2;;\r\n"
                             " ;;\r\n"
                             "}\r\n"
                             "Frame 007 { }\r\n";
    // The declaration uses the standard Mesh identifier, so its object keeps the standard template
    // id.
    const XFileResult result = parseText(text);
    ASSERT_TRUE(result.file) << result.errorDetail << " at byte " << result.errorOffset;
    ASSERT_EQ(result.file->objects().size(), 2u);
    const XDataObject& mesh = *result.file->objects()[0];
    EXPECT_EQ(mesh.name(), "Box.01-a");
    EXPECT_EQ(mesh.templateId(), Mesh);
    // Three vertices give nine floats, -1.5, 0, 0.5, then 10, 0.2, 3, then 0, 0, 0, followed by
    // one face of three indices 0, 1, 2.
    EXPECT_EQ(mesh.data(), DataBytes()
                               .dwords({3})
                               .floats({-1.5f, 0, 0.5f, 10, 0.2f, 3, 0, 0, 0})
                               .dwords({1, 3, 0, 1, 2})
                               .bytes());
    EXPECT_EQ(result.file->objects()[1]->name(), "007");
}

// Each spelling stands once as a scalar member and twice in an array, which are read in
// different ways; every way must give the value the spelling means, to the last bit of a
// DOUBLE.
TEST(XFileText, NumbersHaveTheValuesTheirSpellingsMean) {
    const std::string templates =
        "template Singles { <6A1F0004-0000-4000-8000-00000000AB04> FLOAT one; DWORD n; "
        "array FLOAT many[n]; }\n"
        "template Doubles { <6A1F0005-0000-4000-8000-00000000AB05> DOUBLE one; DWORD n; "
        "array DOUBLE many[n]; }\n"
        "template Counts { <6A1F0006-0000-4000-8000-00000000AB06> DWORD one; DWORD n; "
        "array DWORD many[n]; }\n";
    // Each spelling appears once as the scalar member and twice as the two-element array, which
    // goes through a different reading path.
    const auto sample = [&](const char* type, const std::string& spelling) {
        const std::string text = std::string(textHeader) + templates + type + " { " + spelling +
                                 "; 2; " + spelling + ", " + spelling + "; }";
        return parseText(text);
    };
    // Includes spellings with more digits than a double holds, and integers beyond 32 or 64 bits
    // read as reals. For example, 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // must round just as strtod rounds it.
    const char* const reals[] = {
        "26.487173",
        "-0.408138",
        "+3.25",
        "5.",
        ".5",
        "-.5",
        "-0.000000",
        "0.000001",
        "123456789",
        "1234567.891",
        "123.4567890123456",
        "0.123456789012345",
        "0.1234567890123456789",
        "12345678901234567.89",
        "0.0000000000000000000000001",
        "9007199254740993.0",
        "9007199254740993",
        "3000000000",
        "-3000000000",
        "99999999999999999999",
        "1e3",
        "2.5E-2",
        "-7",
    };
    for (const char* spelling : reals) {
        SCOPED_TRACE(spelling);
        // The expected values come from strtod, and the FLOAT expectation is that double narrowed
        // to float, so the reader must agree with this two-step rounding.
        const double value = std::strtod(spelling, nullptr);
        const float single = static_cast<float>(value);
        const XFileResult singles = sample("Singles", spelling);
        ASSERT_TRUE(singles.file) << singles.errorDetail << " at byte " << singles.errorOffset;
        EXPECT_EQ(singles.file->objects()[0]->data(),
                  DataBytes().floats({single}).dwords({2}).floats({single, single}).bytes());
        const XFileResult doubles = sample("Doubles", spelling);
        ASSERT_TRUE(doubles.file) << doubles.errorDetail << " at byte " << doubles.errorOffset;
        EXPECT_EQ(doubles.file->objects()[0]->data(),
                  DataBytes().real(value).dwords({2}).real(value).real(value).bytes());
    }
    // Covers zero, the largest DWORD 4294967295, leading zeros and a plus sign; strtoull gives
    // each its value, such as 1 for 0000000000001 and 12 for +12.
    const char* const counts[] = {"0",  "7", "65535", "123456789", "4294967295", "0000000000001",
                                  "+12"};
    for (const char* spelling : counts) {
        SCOPED_TRACE(spelling);
        const XFileResult result = sample("Counts", spelling);
        ASSERT_TRUE(result.file) << result.errorDetail << " at byte " << result.errorOffset;
        const auto value = static_cast<uint32_t>(std::strtoull(spelling, nullptr, 10));
        EXPECT_EQ(result.file->objects()[0]->data(),
                  DataBytes().dwords({value, 2, value, value}).bytes());
    }
    // 4294967296 and 12345678901 exceed 32 bits, -1 is negative and 1.5 has a fraction, so none of
    // them is a DWORD.
    const char* const notCounts[] = {"4294967296", "-1", "1.5", "12345678901"};
    for (const char* spelling : notCounts) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(sample("Counts", spelling).error, XFileError::BadData);
    }
}

TEST(XFileText, FacesReadTheSameHoweverTheyAreWritten) {
    struct Case {
        const char* what;
        const char* faces;
        XFileError error;
    };
    // No vertices, then two faces: (0, 1, 2) and (0, 1, 2, 3).
    const Case cases[] = {
        {"a face a line", "2;\n 3;0,1,2;,\n 4;0,1,2,3;;\n", XFileError::None},
        {"all on one line", "2;3;0,1,2;,4;0,1,2,3;;", XFileError::None},
        {"spaces and comments between values",
         "2; 3 ; 0 , 1 , 2 ; , // the first\n 4 ; 0 , # one\n 1 , 2 , 3 ; ;", XFileError::None},
        {"separators left out", "2 3 0 1 2 4 0 1 2 3", XFileError::None},
        {"a sign in the first face", "2; 3;0,+1,2;, 4;0,1,2,3;;", XFileError::None},
        {"a sign in the last face", "2; 3;0,1,2;, 4;0,1,2,+3;;", XFileError::None},
        {"a count with leading zeros", "2; 00000000003;0,1,2;, 4;0,1,2,3;;", XFileError::None},
        {"an index out of range", "2; 3;0,1,2;, 4;0,1,4294967296,3;;", XFileError::BadData},
        {"a negative index", "2; 3;0,1,2;, 4;0,-1,2,3;;", XFileError::BadData},
        {"a float for an index", "2; 3;0,1,2;, 4;0,1.0,2,3;;", XFileError::BadData},
        {"a face claiming more than the file holds", "2; 3;0,1,2;, 4000;0,1,2,3;;",
         XFileError::BadData},
        {"the file ending inside a face", "2; 3;0,1,2;, 4;0,1", XFileError::Truncated},
    };
    // Expected block: vertex count 0, face count 2, then 3;0,1,2 and 4;0,1,2,3 as DWORDs.
    const std::vector<uint8_t> faces =
        DataBytes().dwords({0, 2, 3, 0, 1, 2, 4, 0, 1, 2, 3}).bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The truncation case must leave the closing brace off, or the file would not end inside
        // the face.
        const bool ends = c.error == XFileError::Truncated;
        const XFileResult result =
            parseText(std::string(textHeader) + "Mesh { 0;; " + c.faces + (ends ? "" : " }"));
        ASSERT_EQ(result.error, c.error) << result.errorDetail << " at byte " << result.errorOffset;
        // Only successful parses have a file whose data can be compared.
        if (c.error != XFileError::None) continue;
        ASSERT_EQ(result.file->objects().size(), 1u);
        EXPECT_EQ(result.file->objects()[0]->data(), faces);
    }
}

TEST(XFileStandardTemplates, EachHasItsIdentifierAndLayout) {
    struct Case {
        const char* name;
        const char* id;
        const char* values;
        DataBytes expected;
        std::vector<std::string> strings = {};
    };
    // For each standard template: its name, its identifier, a text body and the data block that
    // body must give. Nested templates are laid out inline, so Guid is one DWORD, two WORDs and
    // eight UCHARs, and MeshFaceWraps stores each Boolean2d as two WORDs.
    const Case cases[] = {
        {"Header", "3D82AB43-62DA-11cf-AB39-0020AF71E433", "1; 2; 3;",
         DataBytes().words({1, 2}).dwords({3})},
        {"Vector", "3D82AB5E-62DA-11cf-AB39-0020AF71E433", "1.0; 2.5; -3;",
         DataBytes().floats({1, 2.5f, -3})},
        {"Coords2d", "F6F23F44-7686-11cf-8F52-0040333594A3", "0.25; 0.75;",
         DataBytes().floats({0.25f, 0.75f})},
        {"Matrix4x4", "F6F23F45-7686-11cf-8F52-0040333594A3",
         "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16;;",
         DataBytes().floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
        {"ColorRGBA", "35FF44E0-6C7C-11cf-8F52-0040333594A3", "1; 0.5; 0.25; 0;",
         DataBytes().floats({1, 0.5f, 0.25f, 0})},
        {"ColorRGB", "D3E16E81-7835-11cf-8F52-0040333594A3", "1; 0.5; 0.25;",
         DataBytes().floats({1, 0.5f, 0.25f})},
        {"IndexedColor", "1630B820-7842-11cf-8F52-0040333594A3", "7; 1; 0; 0; 1;;",
         DataBytes().dwords({7}).floats({1, 0, 0, 1})},
        {"Boolean", "4885AE61-78E8-11cf-8F52-0040333594A3", "1;", DataBytes().words({1})},
        {"Boolean2d", "4885AE63-78E8-11cf-8F52-0040333594A3", "1; 0;", DataBytes().words({1, 0})},
        {"MaterialWrap", "4885AE60-78E8-11cf-8F52-0040333594A3", "0; 1;",
         DataBytes().words({0, 1})},
        {"TextureFilename",
         "A42790E1-7810-11cf-8F52-0040333594A3",
         "\"a.bmp\";",
         DataBytes().dwords({0}),
         {"a.bmp"}},
        {"Material", "3D82AB4D-62DA-11cf-AB39-0020AF71E433", "1;1;1;1;; 8; 0;0;0;; 0;0;0;;",
         DataBytes().floats({1, 1, 1, 1, 8, 0, 0, 0, 0, 0, 0})},
        {"MeshFace", "3D82AB5F-62DA-11cf-AB39-0020AF71E433", "3; 0,1,2;",
         DataBytes().dwords({3, 0, 1, 2})},
        {"MeshFaceWraps", "4885AE62-78E8-11cf-8F52-0040333594A3", "2; 1;0;, 0;1;;",
         DataBytes().dwords({2}).words({1, 0, 0, 1})},
        {"MeshTextureCoords", "F6F23F40-7686-11cf-8F52-0040333594A3", "1; 0.5;0.5;;",
         DataBytes().dwords({1}).floats({0.5f, 0.5f})},
        {"MeshMaterialList", "F6F23F42-7686-11cf-8F52-0040333594A3", "1; 2; 0,0;;",
         DataBytes().dwords({1, 2, 0, 0})},
        {"MeshNormals", "F6F23F43-7686-11cf-8F52-0040333594A3", "1; 0;1;0;; 1; 3;0,0,0;;",
         DataBytes().dwords({1}).floats({0, 1, 0}).dwords({1, 3, 0, 0, 0})},
        {"MeshVertexColors", "1630B821-7842-11cf-8F52-0040333594A3", "1; 0;1;1;1;1;;;",
         DataBytes().dwords({1, 0}).floats({1, 1, 1, 1})},
        {"Mesh", "3D82AB44-62DA-11cf-AB39-0020AF71E433", "3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;",
         DataBytes().dwords({3}).floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).dwords({1, 3, 0, 1, 2})},
        {"FrameTransformMatrix", "F6F23F41-7686-11cf-8F52-0040333594A3",
         "1,0,0,0, 0,1,0,0, 0,0,1,0, 4,5,6,1;;",
         DataBytes().floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1})},
        {"Frame", "3D82AB46-62DA-11cf-AB39-0020AF71E433", "", DataBytes()},
        {"FloatKeys", "10DD46A9-775B-11cf-8F52-0040333594A3", "2; 0.5, 1.5;",
         DataBytes().dwords({2}).floats({0.5f, 1.5f})},
        {"TimedFloatKeys", "F406B180-7B3B-11cf-8F52-0040333594A3", "4; 1; 2.0;;",
         DataBytes().dwords({4, 1}).floats({2})},
        {"AnimationKey", "10DD46A8-775B-11cf-8F52-0040333594A3", "2; 1; 0; 3; 1,2,3;;;",
         DataBytes().dwords({2, 1, 0, 3}).floats({1, 2, 3})},
        {"AnimationOptions", "E2BF56C0-840F-11cf-8F52-0040333594A3", "1; 0;",
         DataBytes().dwords({1, 0})},
        {"Animation", "3D82AB4F-62DA-11cf-AB39-0020AF71E433", "", DataBytes()},
        {"AnimationSet", "3D82AB50-62DA-11cf-AB39-0020AF71E433", "", DataBytes()},
        {"InlineData", "3A23EEA0-94B1-11d0-AB39-0020AF71E433", "", DataBytes()},
        {"Url",
         "3A23EEA1-94B1-11d0-AB39-0020AF71E433",
         "2; \"a\", \"b\";",
         DataBytes().dwords({2, 0, 1}),
         {"a", "b"}},
        {"ProgressiveMesh", "8A63C360-997D-11d0-941C-0080C80CFA7B", "", DataBytes()},
        {"Guid", "A42790E0-7810-11cf-8F52-0040333594A3", "1; 2; 3; 4,5,6,7,8,9,10,11;",
         DataBytes().dwords({1}).words({2, 3}).uchars({4, 5, 6, 7, 8, 9, 10, 11})},
        {"StringProperty",
         "7F0F21E0-BFE1-11d1-82C0-00A0C9697271",
         "\"key\"; \"value\";",
         DataBytes().dwords({0, 1}),
         {"key", "value"}},
        {"PropertyBag", "7F0F21E1-BFE1-11d1-82C0-00A0C9697271", "", DataBytes()},
        {"ExternalVisual", "98116AA0-BDBA-11d1-82C0-00A0C9697271", "1; 2; 3; 4,5,6,7,8,9,10,11;;",
         DataBytes().dwords({1}).words({2, 3}).uchars({4, 5, 6, 7, 8, 9, 10, 11})},
        {"RightHanded", "7F5D5EA0-D53A-11d1-82C0-00A0C9697271", "1;", DataBytes().dwords({1})},
    };
    // Pins the table to 35 rows, so adding or dropping a template shows up here as well.
    EXPECT_EQ(std::size(cases), 35u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body is parsed as the only object of a minimal text file.
        const XFileResult result =
            parseText(std::string(textHeader) + c.name + " {\n" + c.values + "\n}\n");
        ASSERT_TRUE(result.file) << result.errorDetail;
        const XDataObject& object = *result.file->objects()[0];
        EXPECT_EQ(object.templateName(), c.name);
        EXPECT_EQ(object.templateId(), guidOf(c.id));
        EXPECT_EQ(object.data(), c.expected.bytes());
        EXPECT_EQ(object.strings(), c.strings);
    }
}

// One text body, the header excluded, and the outcome it must produce.
struct FailureCase {
    const char* what;
    std::string body; // after a text header
    XFileError error;
};

// A file must come back exactly when the expected error is None; any fault leaves the file null.
void expectOutcomes(const std::vector<FailureCase>& cases) {
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const XFileResult result = parseText(std::string(textHeader) + c.body);
        EXPECT_EQ(result.error, c.error) << result.errorDetail << " at byte " << result.errorOffset;
        // Checks the pairing both ways: a successful parse must produce a file, and a failed one
        // must produce none.
        EXPECT_EQ(result.file == nullptr, c.error != XFileError::None);
    }
}

// Sixteen matrix values, then one semicolon closing the array and one closing the member.
const std::string identity16 = "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;";
// A complete Material object (colour, power, specular, emissive) for cases that need a valid
// child.
const std::string material = "Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; }";

// Open templates such as Frame accept any child, restricted ones accept only the listed templates,
// and closed ones refuse children and references alike.
TEST(XFileStandardTemplates, ChildrenFollowEachTemplatesRule) {
    expectOutcomes({
        {"an animation in a set", "AnimationSet { Animation { } }", XFileError::None},
        {"a frame in an animation set", "AnimationSet { Frame { } }", XFileError::NotAllowed},
        {"materials and references in a material list",
         "MeshMaterialList { 1; 1; 0;; " + material + " { Red } }", XFileError::None},
        {"a texture name in a material list",
         "MeshMaterialList { 0; 0;; TextureFilename { \"a\"; } }", XFileError::NotAllowed},
        {"anything in a frame", "Frame { Frame { } Header { 1; 0; 1; } { Other } }",
         XFileError::None},
        {"a child of a closed template", "FrameTransformMatrix { " + identity16 + " Frame { } }",
         XFileError::NotAllowed},
        {"a reference in a closed template", "TextureFilename { \"a\"; { Red } }",
         XFileError::NotAllowed},
        {"a property in a bag", "PropertyBag { StringProperty { \"k\"; \"v\"; } }",
         XFileError::None},
        {"a frame in a progressive mesh", "ProgressiveMesh { Frame { } }", XFileError::NotAllowed},
        {"a url in a progressive mesh", "ProgressiveMesh { Url { 1; \"a\"; } }", XFileError::None},
    });
}

// Each T<level> holds a single member of T<level-1> down to T1's lone DWORD, so the object at the
// end has one value but members nested depth levels deep.
std::string templateChain(int depth) {
    std::string text = "template T1 { <6A1F1000-0000-4000-8000-000000000001> DWORD v; }\n";
    for (int level = 2; level <= depth; ++level) {
        char id[48];
        // The level is zero-padded to twelve digits to fill the last group of the identifier;
        // level 2 gives <6A1F1000-0000-4000-8000-000000000002>.
        std::snprintf(id, sizeof id, "<6A1F1000-0000-4000-8000-%012d>", level);
        text += "template T" + std::to_string(level) + " { " + id + " T" +
                std::to_string(level - 1) + " inner; }\n";
    }
    return text + "T" + std::to_string(depth) + " { 7; }";
}

TEST(XFileTemplates, DeclarationsAreCheckedBeforeUse) {
    const std::string newId = "<6A1F0004-0000-4000-8000-00000000AB04>";
    // Redeclaring the standard Mesh identifier with fewer members does not change its layout: data
    // in the standard layout parses, and data that follows only the new words is BadData.
    expectOutcomes({
        {"the standard mesh again, same layout",
         "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; "
         "array Vector vertices[nVertices]; DWORD nFaces; array MeshFace faces[nFaces]; [...] }"
         "Mesh { 0;; 0;; }",
         XFileError::None},
        {"the standard mesh in other words, its data as the standard says",
         "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; }"
         "Mesh { 1; 0;0;0;; 0;; }",
         XFileError::None},
        {"the standard mesh in other words, its data as those words say",
         "template Mesh { <3D82AB44-62DA-11cf-AB39-0020AF71E433> DWORD nVertices; } Mesh { 1; }",
         XFileError::BadData},
        {"an unknown member type", "template T { " + newId + " Widget w; }",
         XFileError::UnknownTemplate},
        {"a count named after the array", "template T { " + newId + " array DWORD a[n]; DWORD n; }",
         XFileError::BadTemplate},
        {"a count that is a float", "template T { " + newId + " FLOAT n; array DWORD a[n]; }",
         XFileError::BadTemplate},
        {"a count that is an array",
         "template T { " + newId + " array DWORD n[2]; array DWORD a[n]; }",
         XFileError::BadTemplate},
        {"an array of no elements", "template T { " + newId + " array DWORD a[0]; }",
         XFileError::BadTemplate},
        {"a member of a template without data", "template T { " + newId + " Frame f; }",
         XFileError::BadTemplate},
        {"a member of a type that is not read", "template T { " + newId + " UNICODE text; }",
         XFileError::BadTemplate},
        {"no identifier", "template T { DWORD a; }", XFileError::BadSyntax},
        {"an unnamed array", "template T { " + newId + " array DWORD [2]; }",
         XFileError::BadSyntax},
        {"an unterminated restriction", "template T { " + newId + " [ Frame ",
         XFileError::Truncated},
        {"a material of another identifier in a material list",
         "template Material { " + newId + " DWORD x; } MeshMaterialList { 0; 0;; Material { 1; } }",
         XFileError::NotAllowed},
        {"members nested as deep as allowed", templateChain(16), XFileError::None},
        {"members nested deeper", templateChain(17), XFileError::BadTemplate},
    });
}

// Unlike the standard identifier kept above, a new identifier under a known name creates a new
// template, and later objects of that name use the file's own layout.
TEST(XFileTemplates, AKnownNameDeclaredWithANewIdentifierNamesTheNewTemplate) {
    const XFileResult result = parseText(std::string(textHeader) +
                                         "template Mesh { <6A1F0005-0000-4000-8000-00000000AB05> "
                                         "DWORD count; }\n"
                                         "Mesh { 7; }\n");
    ASSERT_TRUE(result.file) << result.errorDetail;
    const XDataObject& mesh = *result.file->objects()[0];
    EXPECT_EQ(mesh.templateId(), guidOf("6A1F0005-0000-4000-8000-00000000AB05"));
    EXPECT_EQ(mesh.data(), DataBytes().dwords({7}).bytes());
}

TEST(XFileHeader, VersionsFormatsAndFloatSizes) {
    struct Case {
        std::string bytes;
        XFileError error;
    };
    // Header cases: txt and bin with 32-bit or 64-bit floats parse, with or without a following
    // newline. Compressed formats get their own error, other float sizes, versions, format words
    // or a different case of the magic are NotXFile, and short or empty input is Truncated.
    const Case cases[] = {
        {"xof 0302txt 0032", XFileError::None},
        {"xof 0303txt 0032\n", XFileError::None},
        {"xof 0302txt 0064", XFileError::None},
        {"xof 0302bin 0032", XFileError::None},
        {"xof 0303bin 0064", XFileError::None},
        {"xof 0302tzip0032", XFileError::Compressed},
        {"xof 0303bzip0064", XFileError::Compressed},
        {"xof 0302txt 0016", XFileError::NotXFile},
        {"xof 0202txt 0032", XFileError::NotXFile},
        {"xof 03x2txt 0032", XFileError::NotXFile},
        {"xof 0302zip 0032", XFileError::NotXFile},
        {"XOF 0302txt 0032", XFileError::NotXFile},
        {"BM", XFileError::NotXFile},
        {"xof 03", XFileError::Truncated},
        {"", XFileError::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const XFileResult result = parseText(c.bytes);
        EXPECT_EQ(result.error, c.error);
        // A header alone is a valid file with no objects.
        if (c.error == XFileError::None) {
            ASSERT_TRUE(result.file);
            EXPECT_TRUE(result.file->objects().empty());
        }
    }
}

TEST(XFileText, FaultsEndTheParseWithTheirKind) {
    // Counts that are too large are checked two ways: against the size of the file and against the
    // values actually present.
    expectOutcomes({
        {"an unknown template", "Widget { }", XFileError::UnknownTemplate},
        {"an unterminated string", "TextureFilename { \"a.bmp; }", XFileError::Truncated},
        {"unclosed braces", "Frame A { Frame B { }", XFileError::Truncated},
        {"fewer values than members", "Vector { 1; 2; }", XFileError::BadData},
        {"more values than members", "Vector { 1; 2; 3; 4; }", XFileError::BadData},
        {"a count beyond the file", "Mesh { 4294967295; 0;0;0;; 0;; }", XFileError::BadData},
        {"a count beyond the values", "Mesh { 3; 0;0;0;; 0;; }", XFileError::BadData},
        {"a string for a DWORD", "Boolean { \"yes\"; }", XFileError::BadData},
        {"a float for a DWORD", "RightHanded { 1.5; }", XFileError::BadData},
        {"a name for a value", "RightHanded { yes; }", XFileError::BadData},
        {"a negative DWORD", "RightHanded { -1; }", XFileError::BadData},
        {"a WORD out of range", "Header { 70000; 0; 0; }", XFileError::BadData},
        {"a DWORD out of range", "RightHanded { 4294967296; }", XFileError::BadData},
        {"an integer beyond 64 bits", "RightHanded { 99999999999999999999999; }",
         XFileError::BadData},
        {"a float beyond double range", "Vector { 1e999; 0; 0; }", XFileError::BadData},
        {"a number for a string", "TextureFilename { 5; }", XFileError::BadData},
        {"a top-level reference", "{ Root }", XFileError::BadSyntax},
        {"a top-level value", "5;", XFileError::BadSyntax},
        {"an unterminated identifier", "Frame { <3D82AB44-62DA", XFileError::Truncated},
        {"a malformed identifier", "Frame { <3D82AB44-62DA-11cf-AB39> }", XFileError::BadSyntax},
        {"an identifier without an end", "Frame { <" + std::string(80, '0') + "> }",
         XFileError::BadSyntax},
        {"a parenthesis", "Frame ( }", XFileError::BadSyntax},
        {"a reference without a name", "Frame { { } }", XFileError::BadSyntax},
        {"a reference without its brace", "Frame { { A ", XFileError::Truncated},
        {"a name without an object", "Frame", XFileError::Truncated},
    });
}

// The offset points at the first byte of the failing token: "Frame A { }\n" is 12 characters, so
// Widget starts 12 bytes after the header.
TEST(XFileText, AFaultTellsWhereItIs) {
    const XFileResult result = parseText(std::string(textHeader) + "Frame A { }\nWidget { }");
    EXPECT_EQ(result.error, XFileError::UnknownTemplate);
    EXPECT_EQ(result.errorOffset, std::string(textHeader).size() + 12);
    EXPECT_NE(result.errorDetail.find("Widget"), std::string::npos);
}

// Binary tokens put together by hand, for faults that no writer makes.
class BinaryBytes {
public:
    // "xof 0302bin " is 12 characters; with the four-digit float size the header is 16 bytes, like
    // the writers' header.
    explicit BinaryBytes(const char* floatSize = "0032") {
        const std::string header = std::string("xof 0302bin ") + floatSize;
        bytes_.assign(header.begin(), header.end());
    }
    // Token codes are 16 bits, stored low byte first.
    BinaryBytes& token(uint16_t code) {
        bytes_.push_back(code & 0xFF);
        bytes_.push_back(code >> 8);
        return *this;
    }
    BinaryBytes& dwords(std::initializer_list<uint32_t> values) {
        // A DWORD is written as two 16-bit halves, low half first, which gives four little-endian
        // bytes.
        for (uint32_t value : values) token(value & 0xFFFF).token(value >> 16);
        return *this;
    }
    // A name is token 1, its length as a DWORD, then the raw characters without a terminator.
    BinaryBytes& name(const std::string& text) {
        token(1).dwords({static_cast<uint32_t>(text.size())});
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // Raw bytes go in unframed, which lets a case end the file partway through a token.
    BinaryBytes& uchars(std::initializer_list<uint8_t> values) {
        bytes_.insert(bytes_.end(), values);
        return *this;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

TEST(XFileBinary, FaultsEndTheParseWithTheirKind) {
    struct Case {
        const char* what;
        BinaryBytes bytes;
        XFileError error;
    };
    // Binary token codes used below; names are token 1 and strings token 2, written directly in
    // the cases.
    const uint16_t open = 10, close = 11, integers = 6, floats = 7, dot = 18;
    const Case cases[] = {
        {"a name longer than the file", BinaryBytes().token(1).dwords({0xFFFFFFF0}),
         XFileError::Truncated},
        {"a string longer than the file",
         BinaryBytes().name("TextureFilename").token(open).token(2).dwords({0x7FFFFFFF}),
         XFileError::Truncated},
        {"an integer list longer than the file",
         BinaryBytes().name("Vector").token(open).token(integers).dwords({0xFFFFFFFF, 1}),
         XFileError::Truncated},
        {"a float list longer than the file, in 64-bit floats",
         BinaryBytes("0064").name("Vector").token(open).token(floats).dwords({0x20000001, 0}),
         XFileError::Truncated},
        {"integers where floats belong",
         BinaryBytes().name("Vector").token(open).token(integers).dwords({3, 1, 2, 3}).token(close),
         XFileError::None},
        {"a float for an integer",
         BinaryBytes()
             .name("RightHanded")
             .token(open)
             .token(floats)
             .dwords({1, 0x3F800000})
             .token(close),
         XFileError::BadData},
        {"numbers left over after the members",
         BinaryBytes()
             .name("RightHanded")
             .token(open)
             .token(integers)
             .dwords({2, 1, 1})
             .token(close),
         XFileError::BadData},
        {"an unknown token", BinaryBytes().token(99), XFileError::BadSyntax},
        {"a single dot", BinaryBytes().token(dot).token(close), XFileError::BadSyntax},
        {"half a token", BinaryBytes().name("Frame").token(open).token(close).uchars({10}),
         XFileError::Truncated},
        {"an empty list before the values",
         BinaryBytes()
             .name("RightHanded")
             .token(open)
             .token(integers)
             .dwords({0})
             .token(integers)
             .dwords({1, 1})
             .token(close),
         XFileError::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XFileResult result = parseBytes(c.bytes.bytes());
        EXPECT_EQ(result.error, c.error) << result.errorDetail << " at byte " << result.errorOffset;
    }
}

// Writers split a mesh's faces over integer lists and lone integers as they please: a
// face may begin in one list and end in the next. The block is the same whatever the split.
TEST(XFileBinary, FacesReadTheSameHoweverTheListsSplitThem) {
    struct Case {
        const char* what;
        BinaryBytes bytes;
        XFileError error;
    };
    // A lone integer token is followed by one DWORD; an integer list by a DWORD count and that
    // many DWORDs.
    const uint16_t integer = 3, integers = 6, open = 10, close = 11, comma = 19, semicolon = 20;
    // No vertices, then two faces: (0, 1, 2) and (0, 1, 2, 3).
    const auto mesh = [&] { return BinaryBytes().name("Mesh").token(open); };
    // The values must form the same count stream whatever the split: 0 vertices, 2 faces, then
    // 3;0,1,2 and 4;0,1,2,3. The failing case stops after the second face's count and one index.
    const Case cases[] = {
        {"one list",
         mesh().token(integers).dwords({11, 0, 2, 3, 0, 1, 2, 4, 0, 1, 2, 3}).token(close),
         XFileError::None},
        {"a face split between lists",
         mesh()
             .token(integers)
             .dwords({5, 0, 2, 3, 0, 1})
             .token(integers)
             .dwords({6, 2, 4, 0, 1, 2, 3})
             .token(close),
         XFileError::None},
        {"a list ending before a face's count",
         mesh()
             .token(integers)
             .dwords({6, 0, 2, 3, 0, 1, 2})
             .token(semicolon)
             .token(integers)
             .dwords({5, 4, 0, 1, 2, 3})
             .token(close),
         XFileError::None},
        {"counts as lone integers",
         mesh()
             .token(integers)
             .dwords({2, 0, 2})
             .token(integer)
             .dwords({3})
             .token(integers)
             .dwords({3, 0, 1, 2})
             .token(comma)
             .token(integer)
             .dwords({4})
             .token(integers)
             .dwords({4, 0, 1, 2, 3})
             .token(close),
         XFileError::None},
        {"a face claiming more than the lists hold",
         mesh().token(integers).dwords({8, 0, 2, 3, 0, 1, 2, 4, 0}).token(close),
         XFileError::BadData},
    };
    // The same expected block as in the text face test, so both readers must build identical data
    // from equivalent input.
    const std::vector<uint8_t> faces =
        DataBytes().dwords({0, 2, 3, 0, 1, 2, 4, 0, 1, 2, 3}).bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const XFileResult result = parseBytes(c.bytes.bytes());
        ASSERT_EQ(result.error, c.error) << result.errorDetail << " at byte " << result.errorOffset;
        if (c.error != XFileError::None) continue;
        ASSERT_EQ(result.file->objects().size(), 1u);
        EXPECT_EQ(result.file->objects()[0]->data(), faces);
    }
}

TEST(XFileOpen, ReadsAFileByItsPathAndRefusesWhatIsNotOne) {
    ScratchFolder folder("x-file");
    const std::vector<uint8_t> bytes = xBinaryFile(sceneSpec());
    // The scene is written as binary to a real file in the scratch folder, so open() has bytes on
    // disk to read.
    std::ofstream(folder.file("scene.x"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    const XFileResult opened = XFile::open(folder.file("scene.x"));
    ASSERT_TRUE(opened.file) << opened.errorDetail;
    const XFileResult parsed = parseBytes(bytes);
    ASSERT_TRUE(parsed.file);
    // Opening by path must give the same parse as parsing the same bytes in memory.
    EXPECT_EQ(describe(*opened.file), describe(*parsed.file));

    // A missing file and a path that names a folder both give CannotRead rather than a parse
    // error.
    EXPECT_EQ(XFile::open(folder.file("missing.x")).error, XFileError::CannotRead);
    EXPECT_EQ(XFile::open(folder.path()).error, XFileError::CannotRead);
}

} // namespace
