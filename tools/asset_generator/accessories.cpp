/*
 * Builds the hat and the glasses as ShapeBuilder surfaces: rings lofted into tubes, flat rings for
 * tops, brims and lenses, and poles that close tube ends. Each builder then gets its normals.
 * singleObjectModel turns it into a one-object, one-material .3ds model through fileMesh's axis,
 * winding and v conversion.
 */
#include "accessories.h"

#include "figure_layout.h"

#include <cmath>

using namespace figure;

namespace {

// A horizontal ellipse around the head's axis at height y above hat_bone.
Ring level(float y, float radiusX, float radiusZ, float v) {
    // The ring's a axis is z and its b axis is x, so radiusZ pairs with a and radiusX with b; v is
    // the texture row the loft gives this ring.
    Ring ring;
    ring.centre = Vector(0, y, 0);
    ring.a = Vector(0, 0, 1);
    ring.b = Vector(1, 0, 0);
    ring.radiusA = radiusZ;
    ring.radiusB = radiusX;
    ring.v = v;
    return ring;
}

// Rings of radii (across, along reference) through the points of a path; a closed path
// ends where it began and gets no poles.
std::vector<Ring> tube(const std::vector<Vector>& path, bool closed, float radiusAcross,
                       float radiusAlongReference, const Vector& reference) {
    std::vector<Ring> rings;
    const size_t n = path.size();
    for (size_t i = 0; i < n; ++i) {
        Vector before, after;
        // Neighbours wrap round on a closed path; on an open one each end uses itself, so the
        // direction there is a one-sided difference.
        if (closed) {
            before = path[(i + n - 1) % n];
            after = path[(i + 1) % n];
        } else {
            before = path[i == 0 ? 0 : i - 1];
            after = path[i + 1 == n ? i : i + 1];
        }
        const Vector along = (after - before).normalized();
        Ring ring;
        ring.centre = path[i];
        // Removes from the reference its part along the path, leaving the unit vector square to
        // the path that lies nearest the reference; b completes the frame.
        ring.a = (reference - along * along.dot(reference)).normalized();
        ring.b = along.cross(ring.a);
        ring.radiusA = radiusAlongReference;
        ring.radiusB = radiusAcross;
        // v runs from 0 to 1 along the path. An open path of 5 points gives 0, 0.25, …, 1. A
        // closed path of 24 gives 23/24 on its last point, and the copy of the first ring appended
        // below gets 1, which closes the seam.
        ring.v = static_cast<float>(i) / static_cast<float>(closed ? n : n - 1);
        rings.push_back(ring);
    }
    if (closed) {
        rings.push_back(rings.front());
        rings.back().v = 1;
    }
    return rings;
}

Pole tip(const Vector& position, float v) { return {position, v, {}}; }

// Engine coordinates (y up, clockwise front faces, v from the picture's top) to the
// file's (z up, counter-clockwise, v from the bottom): the reader's default conversion
// turns them back.
three_ds::TriangleMesh fileMesh(const ShapeBuilder& shape) {
    three_ds::TriangleMesh mesh;
    for (const ShapeVertex& vertex : shape.vertices()) {
        mesh.vertices.push_back({vertex.position.x, vertex.position.z, vertex.position.y});
        mesh.texCoords.push_back({vertex.u, 1 - vertex.v});
    }
    // Triangle indices are narrowed to 16 bits, so a shape must stay within the vertex count that
    // uint16_t can address.
    for (const auto& t : shape.triangles())
        mesh.faces.push_back({static_cast<uint16_t>(t[0]), static_cast<uint16_t>(t[2]),
                              static_cast<uint16_t>(t[1])});
    mesh.localSystem = std::array<float, 12>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    return mesh;
}

three_ds::Model singleObjectModel(const std::string& name, const std::string& materialName,
                                  const std::string& texture, const ShapeBuilder& shape) {
    three_ds::Material material;
    material.name = materialName;
    material.diffuse = std::array<float, 3>{1, 1, 1};
    material.textureFile = texture;
    three_ds::TriangleMesh mesh = fileMesh(shape);
    three_ds::FaceGroup group;
    group.material = materialName;
    // One face group lists every face in order, so the single material covers the whole mesh.
    for (size_t i = 0; i < mesh.faces.size(); ++i) group.faces.push_back(static_cast<uint16_t>(i));
    mesh.faceGroups.push_back(group);
    three_ds::Model model;
    model.materials.push_back(material);
    model.objects.push_back({name, {mesh}});
    return model;
}

} // namespace

// A boater: an oval crown with a flat top and a ribbon band, on a flat brim.
three_ds::Model hatModel() {
    // The crown radii are the head's section at the hat line plus 0.35 clearance: headRadiusX
    // 4.876 gives crownX = 0.9 × 4.876 + 0.35 ≈ 4.74.
    const float crownX = hatLineSection * headRadiusX + 0.35f;
    const float crownZ = hatLineSection * headRadiusZ + 0.35f;
    // The origin is the hat line, 6.44 × √(1 − 0.81) ≈ 2.81 above the head's centre, so a crown of
    // 6.44 − 2.81 + 0.9 ≈ 4.53 rises 0.9 above the top of the head.
    const float crownHeight = headRadiusY - hatLineAbove() + 0.9f;
    const float brim = 3.4f, brimThickness = 0.35f, bandTop = 1.7f;
    const Vector up(0, 1, 0), down(0, -1, 0);
    const int segments = 40;

    ShapeBuilder shape;
    shape.addLoft({level(brimThickness, crownX, crownZ, 1),
                   level(bandTop, crownX * 0.99f, crownZ * 0.99f, 0)},
                  segments, hatBandUv, std::nullopt, std::nullopt);
    shape.addLoft({level(bandTop, crownX * 0.99f, crownZ * 0.99f, 1),
                   level(crownHeight - 0.3f, crownX * 0.96f, crownZ * 0.96f, 0.1f),
                   level(crownHeight, crownX * 0.9f, crownZ * 0.9f, 0)},
                  segments, hatStrawUv, std::nullopt, std::nullopt);
    shape.addFlatRing(level(crownHeight, crownX * 0.9f, crownZ * 0.9f, 0), 0, up, segments,
                      hatStrawUv);

    const Ring brimTop = level(brimThickness, crownX + brim, crownZ + brim, 0);
    // The brim's inner edge sits at crownX/(crownX + brim) ≈ 4.74/8.14 ≈ 0.58 of its outer radius,
    // under the crown; the underside copies it at height 0, facing down.
    shape.addFlatRing(brimTop, crownX / (crownX + brim), up, segments, hatStrawUv);
    Ring brimBottom = brimTop;
    brimBottom.centre = Vector(0, 0, 0);
    shape.addFlatRing(brimBottom, crownX / (crownX + brim), down, segments, hatStrawUv);
    shape.addLoft({level(0, crownX + brim, crownZ + brim, 0.9f),
                   level(brimThickness, crownX + brim, crownZ + brim, 1)},
                  segments, hatStrawUv, std::nullopt, std::nullopt);
    shape.computeNormals();
    return singleObjectModel("hat", "straw", "hat.bmp", shape);
}

// Dark oval lenses in round-edged rims, a bridge over the nose and temples that run
// back over the ears.
three_ds::Model glassesModel() {
    // The hat origin lies hatLineAbove() above the head's centre, so this puts the eyes at the
    // centre's height, the head's widest section.
    const float eyes = -hatLineAbove();
    // lensX ≈ 4.876 × sin 0.36 ≈ 1.72, and lensZ ≈ −6.22 lies 0.7 in front of the face, since the
    // front is −z.
    const float lensX = headRadiusX * std::sin(eyeTurn);
    const float lensZ = -(headRadiusZ + 0.7f);
    const float lensWidth = 1.45f, lensHeight = 1.2f;
    const Vector front(0, 0, -1), back(0, 0, 1), up(0, 1, 0);

    ShapeBuilder shape;
    for (float side : {-1.0f, 1.0f}) {
        const Vector centre(side * lensX, eyes + 0.1f, lensZ);
        Ring lens;
        lens.centre = centre;
        lens.a = up;
        lens.b = Vector(1, 0, 0);
        lens.radiusA = lensHeight;
        lens.radiusB = lensWidth;
        shape.addFlatRing(lens, 0, front, 24, glassesLensUv);

        std::vector<Vector> rim;
        for (int k = 0; k < 24; ++k) {
            const float t = 2 * pi * k / 24;
            rim.push_back(centre + up * (lensHeight * std::cos(t)) +
                          Vector(lensWidth * std::sin(t), 0, 0));
        }
        // With back as the reference, each rim ring is 0.28 deep along z and 0.2 across in the
        // lens plane.
        shape.addLoft(tube(rim, true, 0.2f, 0.28f, back), 8, glassesFrameUv, std::nullopt,
                      std::nullopt);

        const float x = side * (lensX + lensWidth);
        const std::vector<Vector> temple = {
            {x, eyes + 0.4f, lensZ},
            {side * (lensX + lensWidth + 0.5f), eyes + 0.45f, lensZ + 0.6f},
            {side * (headRadiusX + 0.3f), eyes + 0.5f, -0.55f * headRadiusZ},
            {side * (headRadiusX + 0.55f), eyes + 0.45f, 0.05f * headRadiusZ},
            {side * (headRadiusX + 0.35f), eyes - 0.5f, 0.3f * headRadiusZ},
        };
        shape.addLoft(tube(temple, false, 0.14f, 0.3f, up), 8, glassesFrameUv,
                      tip(temple.front() - Vector(side * 0.2f, 0, 0), 0),
                      tip(temple.back() + Vector(0, -0.25f, 0.1f), 1));
    }
    // inner ≈ 1.72 − 1.38 ≈ 0.34, just inside the lenses' inner edges at ≈ 0.27. The bridge
    // therefore spans about 0.68 and arches up to 0.8 above the eyes.
    const float inner = lensX - lensWidth * 0.95f;
    const std::vector<Vector> bridge = {
        {-inner, eyes + 0.55f, lensZ},   {-0.5f * inner, eyes + 0.75f, lensZ - 0.05f},
        {0, eyes + 0.8f, lensZ - 0.08f}, {0.5f * inner, eyes + 0.75f, lensZ - 0.05f},
        {inner, eyes + 0.55f, lensZ},
    };
    shape.addLoft(tube(bridge, false, 0.15f, 0.17f, back), 8, glassesFrameUv,
                  tip(bridge.front() - Vector(0.15f, 0, 0), 0),
                  tip(bridge.back() + Vector(0.15f, 0, 0), 1));
    shape.computeNormals();
    return singleObjectModel("glasses", "frame", "glasses.bmp", shape);
}
