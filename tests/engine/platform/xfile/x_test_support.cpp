/*
 * Helpers for the X-file tests: they parse bytes or text through XFile::parse, read a GUID from
 * its dashed text form, render a parsed object tree as text so two files can be compared, find a
 * child by template, check a standard object's data length against its own counts, and build a
 * reference scene as an XFileSpec. describe walks inline children recursively but gives each
 * reference a single line and never expands it. holdsItsLayout steps a DataReader through the data
 * by the counts it reads, and it accepts the data only when the reader ends exactly on the last
 * byte.
 */
#include "x_test_support.h"

#include <cstdio>
#include <cstdlib>

XFileResult parseBytes(const std::vector<uint8_t>& bytes) {
    return XFile::parse(bytes.data(), bytes.size());
}

XFileResult parseText(const std::string& text) {
    // The characters are copied byte for byte with no terminating NUL, so parse sees exactly
    // text.size() bytes.
    return parseBytes(std::vector<uint8_t>(text.begin(), text.end()));
}

XGuid guidOf(const std::string& text) {
    // Each substr takes exactly its own digits, so strtoul never reads a dash.
    const auto hex = [&](size_t at, size_t digits) {
        return static_cast<uint32_t>(std::strtoul(text.substr(at, digits).c_str(), nullptr, 16));
    };
    XGuid id;
    id.data1 = hex(0, 8);
    id.data2 = static_cast<uint16_t>(hex(9, 4));
    id.data3 = static_cast<uint16_t>(hex(14, 4));
    // These are offsets into the 36-character form: two bytes of the fourth group sit at 19 and
    // 21, and after the dash at 23 the six bytes of the last group sit at 24 through 34.
    const size_t byteAt[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) id.data4[i] = static_cast<uint8_t>(hex(byteAt[i], 2));
    return id;
}

namespace {

std::string hexOf(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[4];
    for (uint8_t byte : bytes) {
        // Four chars hold two lowercase digits and the NUL, so a byte 0x0a adds "0a".
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

std::string idText(const XGuid& id) {
    char text[40];
    // All eight data4 bytes print as one run of 16 digits with no dash, which makes 35 characters
    // plus the NUL within the 40.
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", id.data1,
                  id.data2, id.data3, id.data4[0], id.data4[1], id.data4[2], id.data4[3],
                  id.data4[4], id.data4[5], id.data4[6], id.data4[7]);
    return text;
}

} // namespace

std::string describe(const XDataObject& object, const std::string& indent) {
    std::string text = indent + object.templateName() + " <" + idText(object.templateId()) + "> '" +
                       object.name() + "' [" + hexOf(object.data()) + "]";
    for (const std::string& string : object.strings()) text += " \"" + string + "\"";
    text += "\n";
    for (const XChild& child : object.children()) {
        // Inline children are described in full, two spaces deeper. A reference adds one line
        // naming its target's template and name, or "nothing" when resolve() gives null.
        if (!child.isReference()) {
            text += describe(*child.dataObject(), indent + "  ");
            continue;
        }
        const XDataObject* target = child.resolve();
        text += indent + "  {" + child.referenceName() + "} -> " +
                (target ? target->templateName() + " '" + target->name() + "'" : "nothing") + "\n";
    }
    return text;
}

std::string describe(const XFile& file) {
    std::string text;
    // Top-level objects are described in file order, each with no indent.
    for (const XDataObject* object : file.objects()) text += describe(*object);
    return text;
}

const XDataObject* childOf(const XDataObject& object, const XGuid& templateId) {
    // Children without a data object are passed over, and the first match in children() order
    // wins.
    for (const XChild& child : object.children())
        if (child.dataObject() && child.dataObject()->templateId() == templateId)
            return child.dataObject();
    return nullptr;
}

namespace {

// Counted lists of entries of `entryBytes` each.
void skipCounted(DataReader& reader, uint64_t entryBytes) {
    // The count times the entry size is a 64-bit product, so a count of 0xFFFFFFFF with 20-byte
    // entries does not wrap. skip then marks the reader failed, because the product exceeds what
    // remains.
    reader.skip(reader.dword() * entryBytes);
}

// Counted lists of faces, each a count of indices and the indices.
void skipFaces(DataReader& reader) {
    // The loop stops once the reader fails, so a bad face count does not loop billions of times
    // over reads that only give 0.
    for (uint32_t faces = reader.dword(); faces > 0 && reader.ok(); --faces) skipCounted(reader, 4);
}

} // namespace

bool holdsItsLayout(const XDataObject& object) {
    using namespace xTemplates;
    DataReader reader(object.data());
    const XGuid& id = object.templateId();
    if (id == Mesh || id == MeshNormals) {
        // Vectors are three 4-byte floats. For example, a Mesh of 5 vertices with faces of 3 and 4
        // indices must be 4+60, then 4+(4+12)+(4+16), which is 104 bytes in all.
        skipCounted(reader, 12);
        skipFaces(reader);
    } else if (id == MeshMaterialList) {
        reader.dword();
        skipCounted(reader, 4);
    } else if (id == Material) {
        // The 44 bytes are a 4-float colour, the power and two 3-float colours: 11 floats.
        reader.skip(44);
    } else if (id == TextureFilename) {
        // The word is an index into the object's strings and must name one of them; after it,
        // atEnd requires the data to be only that word.
        if (reader.dword() >= object.strings().size()) return false;
    } else if (id == MeshTextureCoords) {
        skipCounted(reader, 8);
    } else if (id == MeshVertexColors) {
        skipCounted(reader, 20);
    } else if (id == FrameTransformMatrix) {
        reader.skip(64);
    } else if (id == AnimationKey) {
        // A key-type word comes first, then a key count, then for each key a time word and a
        // counted list of 4-byte values.
        reader.dword();
        for (uint32_t keys = reader.dword(); keys > 0 && reader.ok(); --keys) {
            reader.dword();
            skipCounted(reader, 4);
        }
    } else if (id != Frame && id != Animation && id != AnimationSet) {
        return true;
    }
    return reader.atEnd();
}

XFileSpec sceneSpec() {
    const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::array<float, 16> armMatrix = {1, 0,  0, 0, 0,    0,    1,  0,
                                             0, -1, 0, 0, 2.5f, 0.1f, -3, 1};
    const std::vector<XVector> vertices = {
        {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 1}};
    // The second face has four indices, so index counts differ per face; the normals reuse these
    // same faces.
    const std::vector<XFace> faces = {{0, 1, 2}, {0, 2, 3, 4}};
    XFileSpec spec;
    XObjectSpec root = xFrame(
        "Root",
        {xFrameTransformMatrix(identity),
         xFrame("Arm",
                {xFrameTransformMatrix(armMatrix),
                 xMesh("ArmMesh", vertices, faces,
                       {xMeshMaterialList(
                            2, {0, 1},
                            {xReference("Red"),
                             xMaterial("", {0, 0, 1, 0}, 5, {0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f},
                                       {xTextureFilename("wood.png")})}),
                        xMeshTextureCoords({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}}),
                        xMeshNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}},
                                     faces),
                        xMeshVertexColors({{0, {1, 0, 0, 1}}, {4, {0, 1, 0, 0.5f}}})})})});
    // Red comes before the root and Walk after it, so every xReference names a top-level object:
    // Red from the mesh's material list, Arm and Root from the two animations.
    spec.objects = {
        xMaterial("Red", {1, 0, 0, 1}, 20, {1, 1, 1}, {0, 0, 0},
                  {xTextureFilename("textures\\red bricks.bmp")}),
        root,
        xAnimationSet(
            "Walk", {xAnimation("ArmTrack", {xReference("Arm"),
                                             xAnimationKey(0, {{0, {1, 0, 0, 0}},
                                                               {10, {0.5f, 0.5f, 0.5f, 0.5f}}}),
                                             xAnimationKey(2, {{0, {0, 0, 0}}, {10, {1, 2, 3}}})}),
                     xAnimation("", {xAnimationKey(1, {{5, {-1, 2, 1}}}), xReference("Root")})}),
    };
    return spec;
}
