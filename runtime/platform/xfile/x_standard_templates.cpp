/*
 * Builds the list of standard template declarations once. Each entry names a template, takes its
 * identifier from xTemplates, lists its members and says which children it may hold. The helpers
 * below only assemble XTemplateDeclaration values; member turns a type keyword or template name,
 * plus an optional size, into a member declaration. Every template that a member or a child list
 * names appears earlier in the list, and every array sized by a member is sized by one declared
 * before it in the same template.
 */
#include "platform/xfile/x_templates.h"

#include <cstdlib>

namespace {

// `type` is a type keyword or the name of an earlier template; `dimension`, when given,
// makes the member an array sized by a constant or by an earlier member.
XMemberDeclaration member(const char* type, const char* name, const char* dimension = nullptr) {
    // Fills the same fields that parseMember fills for a member read from a file.
    XMemberDeclaration declared;
    const std::optional<XValueType> primitive = primitiveTypeNamed(type);
    // A name that is not a primitive keyword becomes an Object member, kept by typeName.
    declared.type = primitive ? *primitive : XValueType::Object;
    if (!primitive) declared.typeName = type;
    declared.name = name;
    if (dimension) {
        XDimensionDeclaration size;
        // A leading digit marks a constant, so "16" gives a count of 16. Anything else, such as
        // "nFaces", is taken as the name of a member.
        if (*dimension >= '0' && *dimension <= '9')
            size.count = static_cast<uint32_t>(std::strtoul(dimension, nullptr, 10));
        else
            size.memberName = dimension;
        declared.dimensions.push_back(size);
    }
    return declared;
}

// Closed means no child is allowed. The aggregate's fields are, in order, name, identifier,
// members, child rule and allowed list.
XTemplateDeclaration closedTemplate(const char* name, const XGuid& id,
                                    std::vector<XMemberDeclaration> members) {
    return {name, id, std::move(members), XChildRule::Closed, {}};
}

// Open means any child is allowed, so the list stays empty.
XTemplateDeclaration openTemplate(const char* name, const XGuid& id,
                                  std::vector<XMemberDeclaration> members) {
    return {name, id, std::move(members), XChildRule::Open, {}};
}

// Restricted means only the listed templates are allowed, each given by name and identifier.
XTemplateDeclaration restrictedTemplate(const char* name, const XGuid& id,
                                        std::vector<XMemberDeclaration> members,
                                        std::vector<XAllowedChild> allowed) {
    return {name, id, std::move(members), XChildRule::Restricted, std::move(allowed)};
}

} // namespace

// Returns the same list on every call, built on the first. A function-local static is initialized
// once, even when several threads call at the same time.
const std::vector<XTemplateDeclaration>& standardTemplateDeclarations() {
    using namespace xTemplates;
    // Templates with no members, such as Frame and Animation, hold only children. AnimationSet,
    // ProgressiveMesh and PropertyBag hold only the children their lists name.
    static const std::vector<XTemplateDeclaration> all = {
        closedTemplate(
            "Header", Header,
            {member("WORD", "major"), member("WORD", "minor"), member("DWORD", "flags")}),
        closedTemplate("Vector", Vector,
                       {member("FLOAT", "x"), member("FLOAT", "y"), member("FLOAT", "z")}),
        closedTemplate("Coords2d", Coords2d, {member("FLOAT", "u"), member("FLOAT", "v")}),
        closedTemplate("Matrix4x4", Matrix4x4, {member("FLOAT", "matrix", "16")}),
        closedTemplate("ColorRGBA", ColorRGBA,
                       {member("FLOAT", "red"), member("FLOAT", "green"), member("FLOAT", "blue"),
                        member("FLOAT", "alpha")}),
        closedTemplate("ColorRGB", ColorRGB,
                       {member("FLOAT", "red"), member("FLOAT", "green"), member("FLOAT", "blue")}),
        closedTemplate("IndexedColor", IndexedColor,
                       {member("DWORD", "index"), member("ColorRGBA", "indexColor")}),
        closedTemplate("Boolean", Boolean, {member("WORD", "truefalse")}),
        closedTemplate("Boolean2d", Boolean2d, {member("Boolean", "u"), member("Boolean", "v")}),
        closedTemplate("MaterialWrap", MaterialWrap,
                       {member("Boolean", "u"), member("Boolean", "v")}),
        closedTemplate("TextureFilename", TextureFilename, {member("STRING", "filename")}),
        openTemplate("Material", Material,
                     {member("ColorRGBA", "faceColor"), member("FLOAT", "power"),
                      member("ColorRGB", "specularColor"), member("ColorRGB", "emissiveColor")}),
        closedTemplate("MeshFace", MeshFace,
                       {member("DWORD", "nFaceVertexIndices"),
                        member("DWORD", "faceVertexIndices", "nFaceVertexIndices")}),
        // One Boolean2d per face, as the count before it says.
        closedTemplate("MeshFaceWraps", MeshFaceWraps,
                       {member("DWORD", "nFaceWrapValues"),
                        member("Boolean2d", "faceWrapValues", "nFaceWrapValues")}),
        closedTemplate("MeshTextureCoords", MeshTextureCoords,
                       {member("DWORD", "nTextureCoords"),
                        member("Coords2d", "textureCoords", "nTextureCoords")}),
        restrictedTemplate("MeshMaterialList", MeshMaterialList,
                           {member("DWORD", "nMaterials"), member("DWORD", "nFaceIndexes"),
                            member("DWORD", "faceIndexes", "nFaceIndexes")},
                           {{"Material", Material}}),
        closedTemplate("MeshNormals", MeshNormals,
                       {member("DWORD", "nNormals"), member("Vector", "normals", "nNormals"),
                        member("DWORD", "nFaceNormals"),
                        member("MeshFace", "faceNormals", "nFaceNormals")}),
        closedTemplate("MeshVertexColors", MeshVertexColors,
                       {member("DWORD", "nVertexColors"),
                        member("IndexedColor", "vertexColors", "nVertexColors")}),
        openTemplate("Mesh", Mesh,
                     {member("DWORD", "nVertices"), member("Vector", "vertices", "nVertices"),
                      member("DWORD", "nFaces"), member("MeshFace", "faces", "nFaces")}),
        closedTemplate("FrameTransformMatrix", FrameTransformMatrix,
                       {member("Matrix4x4", "frameMatrix")}),
        openTemplate("Frame", Frame, {}),
        closedTemplate("FloatKeys", FloatKeys,
                       {member("DWORD", "nValues"), member("FLOAT", "values", "nValues")}),
        closedTemplate("TimedFloatKeys", TimedFloatKeys,
                       {member("DWORD", "time"), member("FloatKeys", "tfkeys")}),
        closedTemplate("AnimationKey", AnimationKey,
                       {member("DWORD", "keyType"), member("DWORD", "nKeys"),
                        member("TimedFloatKeys", "keys", "nKeys")}),
        closedTemplate("AnimationOptions", AnimationOptions,
                       {member("DWORD", "openclosed"), member("DWORD", "positionquality")}),
        openTemplate("Animation", Animation, {}),
        restrictedTemplate("AnimationSet", AnimationSet, {}, {{"Animation", Animation}}),
        // Its content is raw bytes, which this parser does not read: it can hold nothing.
        closedTemplate("InlineData", InlineData, {}),
        closedTemplate("Url", Url, {member("DWORD", "nUrls"), member("STRING", "urls", "nUrls")}),
        restrictedTemplate("ProgressiveMesh", ProgressiveMesh, {},
                           {{"Url", Url}, {"InlineData", InlineData}}),
        closedTemplate("Guid", Guid,
                       {member("DWORD", "data1"), member("WORD", "data2"), member("WORD", "data3"),
                        member("UCHAR", "data4", "8")}),
        closedTemplate("StringProperty", StringProperty,
                       {member("STRING", "key"), member("STRING", "value")}),
        restrictedTemplate("PropertyBag", PropertyBag, {}, {{"StringProperty", StringProperty}}),
        openTemplate("ExternalVisual", ExternalVisual, {member("Guid", "guidExternalVisual")}),
        closedTemplate("RightHanded", RightHanded, {member("DWORD", "bRightHanded")}),
    };
    // The reference stays valid for the rest of the program, since the const list is never changed
    // after it is built.
    return all;
}
