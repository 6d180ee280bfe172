/*
 * Builds the viewer's figure as an eb3d model with a stand, a two-brush shadow and a body mesh
 * lofted part by part from rings that carry per-vertex bone influences. The body also gets a bone
 * node tree whose keys come from poseAt for every frame. appendShape pours each shape into a
 * node's single vertex block and adds a triangle list tagged with a BrushId. Those ids are
 * positions in model.brushes, so figureModel must list the brushes in BrushId order. bodyNode
 * turns the influences into per-bone vertex weights, which boneNode hangs on the matching bones.
 */
#include "figure_model.h"

#include "figure_animation.h"
#include "figure_layout.h"
#include "shape_builder.h"

#include <cmath>

using namespace figure;

namespace {

// These are indices into model.brushes, and their order must match the list built in figureModel.
enum BrushId { clothesBrush, standBrush, shadowBrush, shadowEdgeBrush };

Vector lerp(const Vector& a, const Vector& b, float t) { return a + (b - a) * t; }

Vector joint(Bone bone) { return bones()[bone].joint; }

// A point along a limb: its centre, its radii across the limb (a: toward the back,
// b: to the side) as fractions of the figure's height, its texture v and its bones.
struct Station {
    Vector centre;
    float depth, width;
    float v;
    Influences influences;
};

// Rings through the stations, each square to the limb's direction there.
std::vector<Ring> ringsAlong(const std::vector<Station>& stations) {
    std::vector<Ring> rings;
    for (size_t i = 0; i < stations.size(); ++i) {
        const Vector before = stations[i == 0 ? 0 : i - 1].centre;
        const Vector after = stations[i + 1 == stations.size() ? i : i + 1].centre;
        // The direction runs from the previous station to the next, one-sided at the ends, so each
        // ring leans with the limb.
        const Vector along = (after - before).normalized();
        const Vector back(0, 0, 1);
        // a is the back direction made square to the limb, so depth is measured toward the back; b
        // = along × a gives the side.
        const Vector a = (back - along * along.dot(back)).normalized();
        Ring ring;
        ring.centre = stations[i].centre;
        ring.a = a;
        ring.b = along.cross(a);
        // Radii are fractions of the height: a depth of 0.034 becomes 0.034 × 92 ≈ 3.13 units.
        ring.radiusA = stations[i].depth * height;
        ring.radiusB = stations[i].width * height;
        ring.v = stations[i].v;
        ring.influences = stations[i].influences;
        rings.push_back(ring);
    }
    return rings;
}

Pole pole(const Vector& position, float v, const Influences& influences) {
    return {position, v, influences};
}

// Two influences whose weights add to 1; blend(hips, 0.5f, spine), for example, shares a ring
// equally.
Influences blend(Bone first, float weight, Bone second) {
    return {{first, weight}, {second, 1 - weight}};
}

Influences only(Bone bone) { return {{bone, 1}}; }

void addTorso(ShapeBuilder& shape) {
    struct Section {
        float at, width, depth, z;
        Influences influences;
    };
    // The sections run from just above the crotch (0.465) to just under torsoTop (0.845). Width is
    // across x and depth along z, and z shifts the centre back (+z) or forward.
    const Section sections[] = {
        {0.465f, 0.07f, 0.05f, 0.002f, only(hips)},
        {0.5f, 0.088f, 0.058f, 0.003f, only(hips)},
        {0.545f, 0.086f, 0.057f, 0.002f, only(hips)},
        {0.59f, 0.077f, 0.052f, 0, blend(hips, 0.5f, spine)},
        {0.635f, 0.079f, 0.052f, -0.002f, only(spine)},
        {0.68f, 0.088f, 0.056f, -0.004f, blend(spine, 0.5f, chest)},
        {0.725f, 0.097f, 0.06f, -0.004f, only(chest)},
        {0.77f, 0.102f, 0.06f, -0.002f, only(chest)},
        {0.805f, 0.1f, 0.055f, 0, only(chest)},
        {0.83f, 0.072f, 0.045f, 0.002f, only(chest)},
        {0.845f, 0.035f, 0.03f, 0.003f, blend(chest, 0.6f, neck)},
    };
    std::vector<Ring> rings;
    for (const Section& s : sections) {
        Ring ring;
        ring.centre = Vector(0, at(s.at), s.z * height);
        ring.a = Vector(0, 0, 1);
        ring.b = Vector(1, 0, 0);
        ring.radiusA = s.depth * height;
        ring.radiusB = s.width * height;
        // v follows the fraction of the height: 0.465 gives (0.85 − 0.465)/0.395 ≈ 0.97 and 0.845
        // gives ≈ 0.01; the poles close the ends at v 1 and 0.
        ring.v = torsoV(s.at);
        ring.influences = s.influences;
        rings.push_back(ring);
    }
    shape.addLoft(rings, 24, torsoRegion.uv(),
                  pole({0, at(torsoBottom), 0.002f * height}, 1, only(hips)),
                  pole({0, at(torsoTop), 0.003f * height}, 0, blend(neck, 0.5f, chest)), 2.5f);
}

void addNeck(ShapeBuilder& shape) {
    const float z = 0.004f * height;
    // The stations start inside the torso's top (0.81) and end inside the head (0.905, against its
    // centre at 0.93), so the joins are hidden; the weights hand over from chest to head along the
    // way.
    const std::vector<Station> stations = {
        {{0, at(0.81f), z}, 0.029f, 0.027f, 0.1f, blend(chest, 0.5f, neck)},
        {{0, at(0.85f), z}, 0.028f, 0.026f, 0.4f, only(neck)},
        {{0, at(0.88f), z}, 0.028f, 0.026f, 0.7f, blend(neck, 0.5f, head)},
        {{0, at(0.905f), z}, 0.026f, 0.024f, 0.9f, only(head)},
    };
    shape.addLoft(ringsAlong(stations), 16, skinRegion.uv(), pole({0, at(0.8f), z}, 0, only(chest)),
                  pole({0, at(0.915f), z}, 1, only(head)));
}

// An egg: an ellipsoid whose lower half narrows toward the chin. Its texture is the
// face's: u around from the back (the front at 0.5), v from the crown down.
void addHead(ShapeBuilder& shape) {
    const int latitudes = 16;
    std::vector<Ring> rings;
    // Latitudes 1 to 15 of 16 leave the top and the bottom to the poles; angle 0 is the crown.
    for (int k = 1; k < latitudes; ++k) {
        const float angle = pi * k / latitudes;
        // below is zero on the upper half and grows to 1 at the chin. At k = 12 the angle is 3π/4
        // and below ≈ 0.71, so the width shrinks by 0.16 × 0.71 ≈ 11% and the ring moves forward
        // by 0.03 × 0.71 of the depth radius.
        const float below = std::max(0.0f, -std::cos(angle));
        Ring ring;
        ring.centre =
            headCentre + Vector(0, headRadiusY * std::cos(angle), -0.03f * headRadiusZ * below);
        ring.a = Vector(0, 0, 1);
        ring.b = Vector(1, 0, 0);
        ring.radiusA = headRadiusZ * std::sin(angle) * (1 - 0.05f * below);
        ring.radiusB = headRadiusX * std::sin(angle) * (1 - 0.16f * below);
        ring.v = static_cast<float>(k) / latitudes;
        ring.influences = only(head);
        rings.push_back(ring);
    }
    shape.addLoft(rings, 24, headRegion.uv(),
                  pole(headCentre + Vector(0, headRadiusY, 0), 0, only(head)),
                  pole(headCentre - Vector(0, headRadiusY, 0), 1, only(head)));
}

void addNose(ShapeBuilder& shape) {
    // The nose base sits below the centre, 0.88 of the depth toward the front, just inside the
    // face; the tip lies 0.022 × 92 ≈ 2 units further forward and a little lower.
    const Vector base = headCentre + Vector(0, -0.15f * headRadiusY, -0.88f * headRadiusZ);
    const Vector tip = base + Vector(0, -0.006f * height, -0.022f * height);
    const std::vector<Station> stations = {
        {base, 0.013f, 0.011f, 0.2f, only(head)},
        {lerp(base, tip, 0.55f), 0.011f, 0.01f, 0.5f, only(head)},
        {lerp(base, tip, 0.9f), 0.007f, 0.008f, 0.8f, only(head)},
    };
    // The start pole is pushed back into the head by 0.01 × height, so the closed end stays
    // hidden.
    shape.addLoft(ringsAlong(stations), 10, skinRegion.uv(),
                  pole(base + Vector(0, 0, 0.01f * height), 0, only(head)),
                  pole(tip, 1, only(head)));
}

void addEar(ShapeBuilder& shape, float side) {
    // Ears sit at 0.95 of the head's half-width, slightly below and behind its centre, and the
    // loft runs outward along x.
    const Vector centre =
        headCentre + Vector(side * 0.95f * headRadiusX, -0.08f * headRadiusY, 0.1f * headRadiusZ);
    const Vector out(side, 0, 0);
    const float thick = 0.006f * height;
    // Along x a ring's a is the depth and b the height: ears taller than deep.
    const std::vector<Station> stations = {
        {centre - out * thick, 0.012f, 0.016f, 0.2f, only(head)},
        {centre + out * (0.5f * thick), 0.013f, 0.018f, 0.6f, only(head)},
    };
    shape.addLoft(ringsAlong(stations), 12, skinRegion.uv(),
                  pole(centre - out * (2 * thick), 0, only(head)),
                  pole(centre + out * thick, 1, only(head)));
}

void addArm(ShapeBuilder& shape, float side) {
    const bool right = side < 0;
    const Bone upper = right ? upperArmR : upperArmL;
    const Bone lower = right ? lowerArmR : lowerArmL;
    const Bone hand = right ? handR : handL;
    const Vector shoulder = joint(upper), elbow = joint(lower), wrist = joint(hand);
    const Vector up(0, height, 0);
    // The first station lies above the shoulder and leans on the chest, so the shoulder bends
    // smoothly; v grows from 0.02 at the shoulder to 0.96 at the wrist within armRegion.
    const std::vector<Station> stations = {
        {shoulder + up * 0.015f, 0.026f, 0.026f, 0.02f, blend(chest, 0.6f, upper)},
        {shoulder, 0.034f, 0.034f, 0.07f, blend(upper, 0.7f, chest)},
        {lerp(shoulder, elbow, 0.3f), 0.034f, 0.033f, 0.18f, only(upper)},
        {lerp(shoulder, elbow, 0.65f), 0.033f, 0.031f, 0.3f, only(upper)},
        {elbow, 0.03f, 0.029f, 0.5f, blend(upper, 0.5f, lower)},
        {lerp(elbow, wrist, 0.3f), 0.031f, 0.03f, 0.62f, only(lower)},
        {lerp(elbow, wrist, 0.7f), 0.025f, 0.023f, 0.82f, only(lower)},
        {wrist, 0.02f, 0.019f, 0.96f, blend(lower, 0.6f, hand)},
    };
    const Vector along = (wrist - elbow).normalized();
    shape.addLoft(ringsAlong(stations), 16, armRegion.uv(),
                  pole(shoulder + up * 0.026f, 0, only(chest)),
                  pole(wrist + along * (0.012f * height), 1, blend(hand, 0.5f, lower)));
}

// A mitten with its palm toward the body and a thumb to the front.
void addHand(ShapeBuilder& shape, float side) {
    const bool right = side < 0;
    const Bone lower = right ? lowerArmR : lowerArmL;
    const Bone hand = right ? handR : handL;
    const Vector wrist = joint(hand);
    const Vector along = (wrist - joint(lower)).normalized();
    // This at measures along the forearm from the wrist in fractions of the height; it is not a
    // height above the soles like figure::at.
    auto at = [&](float distance) { return wrist + along * (distance * height); };
    const std::vector<Station> stations = {
        {at(0), 0.018f, 0.012f, 0, blend(hand, 0.6f, lower)},
        {at(0.02f), 0.024f, 0.013f, 0.2f, only(hand)},
        {at(0.045f), 0.027f, 0.012f, 0.45f, only(hand)},
        {at(0.06f), 0.026f, 0.011f, 0.6f, only(hand)},
        {at(0.08f), 0.022f, 0.009f, 0.8f, only(hand)},
    };
    // There is no start pole: the hand's wrist end stays open and lies within the forearm's capped
    // end.
    shape.addLoft(ringsAlong(stations), 12, skinRegion.uv(), std::nullopt,
                  pole(at(0.097f), 1, only(hand)));

    const Vector front(0, 0, -1);
    // Points toward the body's middle: +x for the right hand (side −1).
    const Vector inward(-side, 0, 0);
    const Vector root = at(0.025f) + front * (0.014f * height) + inward * (0.004f * height);
    // The thumb's direction mixes the hand's direction with the front, with slightly more of the
    // hand's direction.
    const Vector direction = (along * 0.75f + front * 0.66f).normalized();
    auto thumb = [&](float distance) { return root + direction * (distance * height); };
    const std::vector<Station> thumbStations = {
        {thumb(0), 0.009f, 0.009f, 0.2f, only(hand)},
        {thumb(0.02f), 0.0085f, 0.008f, 0.6f, only(hand)},
    };
    shape.addLoft(ringsAlong(thumbStations), 8, skinRegion.uv(),
                  pole(thumb(-0.008f), 0, only(hand)), pole(thumb(0.033f), 1, only(hand)));
}

void addLeg(ShapeBuilder& shape, float side) {
    const bool right = side < 0;
    const Bone upper = right ? upperLegR : upperLegL;
    const Bone lower = right ? lowerLegR : lowerLegL;
    const Bone foot = right ? footR : footL;
    const Vector hip = joint(upper), knee = joint(lower), ankle = joint(foot);
    const Vector up(0, height, 0);
    // calf pushes the upper shin station back by 0.006 × 92 ≈ 0.55 to round the calf.
    const Vector calf(0, 0, 0.006f * height);
    const std::vector<Station> stations = {
        {hip + up * 0.03f, 0.05f, 0.055f, 0.03f, blend(hips, 0.6f, upper)},
        {hip, 0.06f, 0.064f, 0.08f, blend(upper, 0.7f, hips)},
        {lerp(hip, knee, 0.35f), 0.052f, 0.055f, 0.3f, only(upper)},
        {lerp(hip, knee, 0.75f), 0.041f, 0.043f, 0.45f, only(upper)},
        {knee, 0.039f, 0.04f, 0.55f, blend(upper, 0.5f, lower)},
        {lerp(knee, ankle, 0.3f) + calf, 0.043f, 0.038f, 0.68f, only(lower)},
        {lerp(knee, ankle, 0.75f), 0.031f, 0.03f, 0.88f, only(lower)},
        {ankle + up * 0.01f, 0.033f, 0.032f, 0.97f, blend(lower, 0.7f, foot)},
    };
    // The top pole above the hip leans wholly on the hips, and the bottom pole below the ankle
    // leans wholly on the foot.
    shape.addLoft(ringsAlong(stations), 16, legRegion.uv(), pole(hip + up * 0.05f, 0, only(hips)),
                  pole(ankle - up * 0.012f, 1, only(foot)));
}

// A shoe from heel to toe, flat on the ground: v runs from the heel, u around from the
// top (the sole at u 0.5).
void addShoe(ShapeBuilder& shape, float side) {
    const Bone foot = side < 0 ? footR : footL;
    const Vector ankle = joint(foot);
    struct Section {
        float z, halfWidth, halfHeight, v;
    };
    const Section sections[] = {
        {0.03f, 0.02f, 0.022f, 0.05f},   {0.012f, 0.027f, 0.032f, 0.2f},
        {-0.015f, 0.03f, 0.03f, 0.4f},   {-0.045f, 0.032f, 0.022f, 0.6f},
        {-0.075f, 0.029f, 0.016f, 0.8f}, {-0.095f, 0.021f, 0.012f, 0.93f},
    };
    std::vector<Ring> rings;
    for (const Section& s : sections) {
        Ring ring;
        // Each section's centre is its half-height above ground, so every ring touches ground and
        // the sole is flat. For example, halfHeight 0.022 puts the centre 2.02 above ground, which
        // is 3.8.
        ring.centre = Vector(ankle.x, ground + s.halfHeight * height, ankle.z + s.z * height);
        ring.a = Vector(0, 1, 0);
        ring.b = Vector(1, 0, 0);
        ring.radiusA = s.halfHeight * height;
        ring.radiusB = s.halfWidth * height;
        ring.v = s.v;
        ring.influences = only(foot);
        rings.push_back(ring);
    }
    const Vector heel(ankle.x, ground + 0.02f * height, ankle.z + 0.035f * height);
    const Vector toe(ankle.x, ground + 0.01f * height, ankle.z - 0.105f * height);
    // The heel pole sits behind the first section (0.035 against 0.03 of the height), and the toe
    // pole beyond the last (−0.105 against −0.095).
    shape.addLoft(rings, 16, shoeRegion.uv(), pole(heel, 0, only(foot)), pole(toe, 1, only(foot)),
                  3);
}

ShapeBuilder bodyShape() {
    ShapeBuilder shape;
    addTorso(shape);
    addNeck(shape);
    addHead(shape);
    addNose(shape);
    for (float side : {-1.0f, 1.0f}) {
        addEar(shape, side);
        addArm(shape, side);
        addHand(shape, side);
        addLeg(shape, side);
        addShoe(shape, side);
    }
    // Normals are computed once, after every part is in the one builder.
    shape.computeNormals();
    return shape;
}

eb3d::Vec3 vec3(const Vector& v) { return {v.x, v.y, v.z}; }

// Appends the shape's vertices to the mesh's one vertex block and its triangles as one
// list of the brush.
void appendShape(eb3d::Mesh& mesh, const ShapeBuilder& shape, int32_t brushId) {
    // The first shape creates the single vertex block with normals flagged; later shapes reuse it.
    if (mesh.vertexBlocks.empty()) mesh.vertexBlocks.emplace_back().flags = eb3d::vertexNormals;
    eb3d::VertexBlock& block = mesh.vertexBlocks.front();
    // This is the offset of this shape's vertices in the block: with 33 vertices already there, a
    // triangle (0, 1, 2) is stored as (33, 34, 35).
    const int32_t first = static_cast<int32_t>(block.vertices.size());
    for (const ShapeVertex& source : shape.vertices()) {
        eb3d::Vertex vertex;
        vertex.position = vec3(source.position);
        vertex.normal = vec3(source.normal);
        vertex.texCoords = {source.u, source.v};
        block.vertices.push_back(vertex);
    }
    eb3d::Triangles& triangles = mesh.triangleLists.emplace_back();
    triangles.brushId = brushId;
    for (const auto& t : shape.triangles())
        triangles.indices.push_back({first + t[0], first + t[1], first + t[2]});
}

eb3d::Node standNode() {
    ShapeBuilder shape;
    struct Section {
        float y, radius;
    };
    // The profile runs from the floor up: a bevel from 29.4 to 30 at the bottom, a straight side
    // to 2.5 and a bevel back to 29.4 at the top. It then goes inward at the same height to 27.5,
    // and the top pole closes the middle.
    const Section sections[] = {
        {0, 29.4f}, {0.5f, standRadius}, {2.5f, standRadius}, {3, 29.4f}, {3, 27.5f}};
    std::vector<Ring> rings;
    for (const Section& s : sections) {
        Ring ring;
        ring.centre = Vector(0, s.y, 0);
        ring.a = Vector(0, 0, 1);
        ring.b = Vector(1, 0, 0);
        ring.radiusA = ring.radiusB = s.radius;
        rings.push_back(ring);
    }
    shape.addLoft(rings, 48, {}, pole({0, 0, 0}, 0, {}), pole({0, standHeight, 0}, 1, {}));
    shape.computeNormals();
    eb3d::Node node;
    node.name = "stand";
    node.mesh.emplace();
    appendShape(*node.mesh, shape, standBrush);
    return node;
}

// A dark disc with a fainter rim, a little above the stand so that depth tests keep
// them apart.
eb3d::Node shadowNode() {
    const float innerRadius = 16, outerRadius = 22;
    Ring ring;
    // At 3 + 0.8 = 3.8, the same height as ground, where the shoes' soles lie.
    ring.centre = Vector(0, standHeight + shadowLift, 0);
    ring.a = Vector(0, 0, 1);
    ring.b = Vector(1, 0, 0);
    ring.radiusA = ring.radiusB = innerRadius;
    const Vector up(0, 1, 0);
    ShapeBuilder inner, rim;
    inner.addFlatRing(ring, 0, up, 32, {});
    ring.radiusA = ring.radiusB = outerRadius;
    // The rim starts at 16/22 ≈ 0.73 of its outer radius, meeting the inner disc's edge.
    rim.addFlatRing(ring, innerRadius / outerRadius, up, 32, {});
    inner.computeNormals();
    rim.computeNormals();
    eb3d::Node node;
    node.name = "shadow";
    node.mesh.emplace();
    appendShape(*node.mesh, inner, shadowBrush);
    appendShape(*node.mesh, rim, shadowEdgeBrush);
    return node;
}

eb3d::Quaternion quaternion(const Quat& q) { return {q.w, q.x, q.y, q.z}; }

// The keys of every frame for one bone; the hips also move.
eb3d::KeySet boneKeys(Bone bone, const std::vector<Pose>& poses) {
    eb3d::KeySet keys;
    // Every key has a rotation; only the hips' key set is flagged to carry a position.
    keys.flags = eb3d::keyRotation | (bone == hips ? eb3d::keyPosition : 0);
    const Vector rest = joint(hips);
    // There are 161 keys, frames 0 to lastFrame inclusive, so poses must hold at least that many.
    for (int frame = 0; frame <= lastFrame; ++frame) {
        eb3d::Key key;
        key.frame = frame;
        key.rotation = quaternion(poses[frame].rotations[bone]);
        // The position is the hips' rest joint plus the frame's offset, in the same terms as the
        // hips node's own position, whose parent is the body at the origin.
        key.position = vec3(rest + poses[frame].hipsOffset);
        keys.keys.push_back(key);
    }
    return keys;
}

eb3d::Node boneNode(int bone, const std::vector<std::vector<eb3d::BoneWeight>>& weights,
                    const std::vector<Pose>& poses) {
    const BoneInfo& info = bones()[bone];
    eb3d::Node node;
    node.name = info.name;
    // Positions are relative to the parent's joint; the hips have no parent bone and keep their
    // joint in body space.
    const Vector parentJoint = info.parent < 0 ? Vector() : joint(static_cast<Bone>(info.parent));
    node.position = vec3(info.joint - parentJoint);
    node.bone = weights[bone];
    // hat_bone only follows the head.
    if (bone != hatBone) node.keySets.push_back(boneKeys(static_cast<Bone>(bone), poses));
    // Children are found by scanning the whole table for this parent, so they come in table order.
    for (int child = 0; child < boneCount; ++child)
        if (bones()[child].parent == bone) node.children.push_back(boneNode(child, weights, poses));
    return node;
}

eb3d::Node bodyNode() {
    const ShapeBuilder shape = bodyShape();
    eb3d::Node node;
    node.name = "body";
    node.mesh.emplace();
    appendShape(*node.mesh, shape, clothesBrush);
    eb3d::VertexBlock& block = node.mesh->vertexBlocks.front();
    // One texture coordinate set of two values, u and v, per vertex.
    block.texCoordSets = 1;
    block.texCoordSetSize = 2;

    std::vector<std::vector<eb3d::BoneWeight>> weights(boneCount);
    // Weights are grouped per bone, each naming its vertex by its index in the body's block, which
    // starts at 0 because the body is the block's only shape.
    for (size_t i = 0; i < shape.vertices().size(); ++i)
        for (const Influence& influence : shape.vertices()[i].influences)
            weights[influence.bone].push_back({static_cast<int32_t>(i), influence.weight});

    std::vector<Pose> poses;
    // Poses are computed once here and shared by every bone's keys.
    for (int frame = 0; frame <= lastFrame; ++frame) poses.push_back(poseAt(frame));
    node.animation = eb3d::Animation{0, lastFrame, 30};
    node.children.push_back(boneNode(hips, weights, poses));
    return node;
}

} // namespace

eb3d::Model figureModel() {
    eb3d::Model model;
    eb3d::Brush clothes;
    clothes.name = "clothes";
    eb3d::Brush stand;
    stand.name = "stand";
    stand.color = {0.34f, 0.37f, 0.44f, 1};
    stand.shininess = 0.3f;
    eb3d::Brush shadow;
    shadow.name = "shadow";
    shadow.color = {0, 0, 0, 0.4f};
    shadow.fx = 1;
    // The edge copies the shadow brush and halves its alpha, from 0.4 to 0.2.
    eb3d::Brush shadowEdge = shadow;
    shadowEdge.name = "shadow edge";
    shadowEdge.color.alpha = 0.2f;
    // The order matches BrushId: clothes 0, stand 1, shadow 2, shadow edge 3.
    model.brushes = {clothes, stand, shadow, shadowEdge};

    eb3d::Node root;
    root.name = "figure";
    root.children = {standNode(), shadowNode(), bodyNode()};
    model.nodes.push_back(root);
    return model;
}
