// The .3ds reader on damaged files, in a build that stops at the first memory fault or
// undefined behaviour.
#include "damaged_model_checks.h"

#include "model_writers/three_ds_writer.h"
#include "scene3d/loaders/three_ds_reader.h"

namespace {

// Every chunk the reader takes: materials by floats, bytes and texture, an object with a
// local system, texture coordinates and face groups, and a keyframer with a dummy node, a
// child node with a pivot and all three tracks.
three_ds::Model everything() {
    three_ds::Model model;
    three_ds::Material red;
    red.name = "red";
    red.diffuse = std::array<float, 3>{1, 0, 0};
    three_ds::Material skin;
    skin.name = "skin";
    skin.diffuseBytes = std::array<uint8_t, 3>{255, 128, 0};
    skin.textureFile = "skin.bmp";
    model.materials = {red, skin};
    three_ds::TriangleMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}};
    mesh.texCoords = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.localSystem = std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4};
    mesh.faces = {{0, 1, 2, 0}, {0, 2, 3, 0}};
    mesh.faceGroups = {{"red", {0}}, {"skin", {1}}};
    model.objects.push_back({"arm", {mesh}});
    three_ds::KeyframerNode hinge;
    hinge.name = "$$$DUMMY";
    hinge.instanceName = "hinge";
    hinge.nodeId = 0;
    hinge.positionKeys = {{0, {1, 2, 3}}, {10, {4, 5, 6}}};
    three_ds::KeyframerNode arm;
    arm.name = "arm";
    arm.parentId = 0;
    arm.nodeId = 1;
    arm.pivot = three_ds::Vec3{0.5f, 0.5f, 0};
    arm.rotationKeys = {{0, 1.5f, {0, 0, 1}}, {10, 1.5f, {0, 0, 1}}};
    arm.scaleKeys = {{5, {2, 2, 2}}};
    model.keyframer = three_ds::Keyframer{20, {hinge, arm}};
    return model;
}

TEST(DamagedThreeDSFile, LoadsWholeOrNotAtAll) {
    const Transform swapYZ(Matrix({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), {});
    expectCleanLoadsOfDamagedCopies(threeDSReader, three_ds::modelBytes(everything()), "model.3ds",
                                    swapYZ);
}

} // namespace
