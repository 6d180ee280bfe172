// The .x reader on damaged files, in a build that stops at the first memory fault or
// undefined behaviour.
#include "damaged_model_checks.h"
#include "x_files.h"

#include "scene3d/loaders/x_file_reader.h"

namespace {

// Every kind of data object the reader takes, references and a nested frame included.
XFileSpec everything() {
    // An identity rotation with 4, 5, 6 as its last row but one entry; the frame and its nested
    // frame share it, so a damaged byte in either matrix block is reached.
    const std::array<float, 16> moved = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    const std::vector<XVector> corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // One quad and one triangle, so the face list mixes four- and three-index faces; the normals
    // object reuses the same list, so its face indices must also stay inside the four corners.
    const std::vector<XFace> faces = {{0, 1, 2, 3}, {0, 2, 1}};
    XFileSpec file;
    // The red material is declared at the top and only referenced from the mesh's list, while the
    // second is inline with a texture; the animation finds the nested frame through a reference by
    // name, so flips in names reach the lookups.
    file.objects = {
        xMaterial("red", {1, 0, 0, 1}, 5, {1, 1, 1}, {0, 0, 0}, {}),
        xFrame("arm",
               {xFrameTransformMatrix(moved),
                xMesh("quad", corners, faces,
                      {xMeshMaterialList(2, {0, 1},
                                         {xReference("red"),
                                          xMaterial("", {0, 0, 1, 0.5f}, 1, {0, 0, 0}, {0, 0, 0},
                                                    {xTextureFilename("skin.bmp")})}),
                       xMeshTextureCoords({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                       xMeshNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}, faces),
                       xMeshVertexColors({{0, {1, 0, 0, 1}},
                                          {1, {0, 1, 0, 1}},
                                          {2, {0, 0, 1, 1}},
                                          {3, {1, 1, 1, 1}}})}),
                xFrame("hand", {xFrameTransformMatrix(moved)})}),
        xAnimationSet(
            "wave",
            {xAnimation("", {xReference("hand"),
                             xAnimationKey(0, {{0, {1, 0, 0, 0}}, {10, {0.7f, 0, 0.7f, 0}}}),
                             xAnimationKey(1, {{5, {2, 2, 2}}}),
                             xAnimationKey(2, {{20, {1, 2, 3}}})})}),
    };
    return file;
}

// A mirror has a negative determinant, so the two 32-bit tests load through a conversion that is
// not a pure rotation.
const Transform mirrorX(Matrix({-1, 0, 0}, {0, 1, 0}, {0, 0, 1}), {});

TEST(DamagedXFile, TextLoadsWholeOrNotAtAll) {
    expectCleanLoadsOfDamagedCopies(xFileReader, xTextFile(everything()), "model.x", mirrorX);
}

TEST(DamagedXFile, BinaryLoadsWholeOrNotAtAll) {
    expectCleanLoadsOfDamagedCopies(xFileReader, xBinaryFile(everything()), "model.x", mirrorX);
}

// The 64-bit float form is read with an identity conversion.
TEST(DamagedXFile, BinaryWithSixtyFourBitFloatsLoadsWholeOrNotAtAll) {
    expectCleanLoadsOfDamagedCopies(xFileReader, xBinaryFile(everything(), 64), "model.x",
                                    Transform());
}

} // namespace
