/*
 * Builds triangle meshes from swept rings (lofts) and from flat discs or annuli, appending every
 * shape to one shared vertex list and triangle list, so indices stay valid across shapes. Each add
 * call records in shapeStarts_ the vertex index where its shape begins, and settles its own
 * triangles' winding before returning. computeNormals then averages face normals over vertices
 * that sit at exactly the same position within one shape, so seams and pole tips shade smoothly
 * while separate shapes keep hard edges. Normals cover only the triangles present when
 * computeNormals runs, so it belongs after the last add call.
 */
#include "shape_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// cos or sin bent toward a square wave: |x|^(2/n) with x's sign.
float bend(float x, float squareness) {
    // squareness 2 gives the plain circle and larger values square it off, e.g. x = 0.5 with
    // squareness 4 gives 0.5^0.5 ≈ 0.707.
    const float magnitude = std::pow(std::fabs(x), 2 / squareness);
    return x < 0 ? -magnitude : magnitude;
}

// Not normalized: its length is twice the triangle's area, so larger triangles weigh more in the
// sums of addLoft and computeNormals.
Vector faceNormal(const std::vector<ShapeVertex>& vertices, const std::array<int, 3>& t) {
    const Vector& p0 = vertices[t[0]].position;
    return (vertices[t[1]].position - p0).cross(vertices[t[2]].position - p0);
}

Vector centroid(const std::vector<ShapeVertex>& vertices, const std::array<int, 3>& t) {
    return (vertices[t[0]].position + vertices[t[1]].position + vertices[t[2]].position) / 3;
}

} // namespace

// Returns the new vertex's index; its normal stays unset until computeNormals.
int ShapeBuilder::addVertex(const Vector& position, float u, float v,
                            const Influences& influences) {
    ShapeVertex vertex;
    vertex.position = position;
    vertex.u = u;
    vertex.v = v;
    vertex.influences = influences;
    vertices_.push_back(vertex);
    return static_cast<int>(vertices_.size() - 1);
}

void ShapeBuilder::addLoft(const std::vector<Ring>& rings, int segments, const UvRect& uv,
                           const std::optional<Pole>& start, const std::optional<Pole>& end,
                           float squareness) {
    shapeStarts_.push_back(vertices_.size());
    const size_t firstTriangle = triangles_.size();
    // The centre each triangle should face away from, to settle the winding below.
    std::vector<Vector> references;

    std::vector<int> firstOfRing;
    for (const Ring& ring : rings) {
        firstOfRing.push_back(static_cast<int>(vertices_.size()));
        for (int j = 0; j <= segments; ++j) {
            // The closing vertex repeats the first position exactly, with u = 1.
            const float t = 2 * pi * static_cast<float>(j % segments) / segments;
            // Taking j % segments makes the last angle exactly 0 rather than 2π, so the closing
            // position matches the first bit for bit, which computeNormals needs to join the seam.
            const Vector position = ring.centre +
                                    ring.a * (ring.radiusA * bend(std::cos(t), squareness)) +
                                    ring.b * (ring.radiusB * bend(std::sin(t), squareness));
            const auto [u, v] = uv.map(static_cast<float>(j) / segments, ring.v);
            addVertex(position, u, v, ring.influences);
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int j = 0; j < segments; ++j) {
            const int i00 = firstOfRing[r] + j, i01 = i00 + 1;
            const int i10 = firstOfRing[r + 1] + j, i11 = i10 + 1;
            // Each quad between ring r and ring r + 1 splits into two triangles, both judged
            // against ring r's centre.
            triangles_.push_back({i00, i10, i11});
            triangles_.push_back({i00, i11, i01});
            references.push_back(rings[r].centre);
            references.push_back(rings[r].centre);
        }
    }
    auto addPole = [&](const Pole& pole, size_t ringIndex, bool atStart) {
        const int ring = firstOfRing[ringIndex];
        // Each segment gets its own tip vertex with u at the segment's middle, so the texture does
        // not pinch to a single u at the pole; computeNormals still merges the tips as one point.
        for (int j = 0; j < segments; ++j) {
            const auto [u, v] = uv.map((j + 0.5f) / segments, pole.v);
            const int tip = addVertex(pole.position, u, v, pole.influences);
            if (atStart)
                triangles_.push_back({tip, ring + j, ring + j + 1});
            else
                triangles_.push_back({ring + j, tip, ring + j + 1});
            references.push_back(rings[ringIndex].centre);
        }
    };
    if (start) addPole(*start, 0, true);
    if (end) addPole(*end, rings.size() - 1, false);

    float outward = 0;
    // Winding is decided for the whole shape at once: each face normal is dotted with its offset
    // from its ring centre and the results are summed, and a negative total flips every triangle
    // of this shape.
    for (size_t i = firstTriangle; i < triangles_.size(); ++i) {
        const Vector away = centroid(vertices_, triangles_[i]) - references[i - firstTriangle];
        outward += faceNormal(vertices_, triangles_[i]).dot(away);
    }
    if (outward < 0)
        for (size_t i = firstTriangle; i < triangles_.size(); ++i)
            std::swap(triangles_[i][1], triangles_[i][2]);
}

void ShapeBuilder::addFlatRing(const Ring& outer, float innerFraction, const Vector& facing,
                               int segments, const UvRect& uv) {
    shapeStarts_.push_back(vertices_.size());
    auto addRingVertex = [&](float scale, int j) {
        const float t = 2 * pi * static_cast<float>(j) / segments;
        const float c = std::cos(t) * scale, s = std::sin(t) * scale;
        const Vector position =
            outer.centre + outer.a * (outer.radiusA * c) + outer.b * (outer.radiusB * s);
        const auto [u, v] = uv.map(0.5f + 0.5f * c, 0.5f + 0.5f * s);
        return addVertex(position, u, v, outer.influences);
    };
    const size_t firstTriangle = triangles_.size();
    const int rim = static_cast<int>(vertices_.size());
    for (int j = 0; j < segments; ++j) addRingVertex(1, j);
    // innerFraction of 0 or less makes a filled disc fanned from a centre vertex at uv (0.5, 0.5);
    // above 0 it makes an annulus, e.g. 0.5 puts the inner rim at half the radii.
    if (innerFraction <= 0) {
        const int middle = addRingVertex(0, 0);
        for (int j = 0; j < segments; ++j)
            triangles_.push_back({middle, rim + j, rim + (j + 1) % segments});
    } else {
        const int inner = static_cast<int>(vertices_.size());
        for (int j = 0; j < segments; ++j) addRingVertex(innerFraction, j);
        for (int j = 0; j < segments; ++j) {
            const int next = (j + 1) % segments;
            triangles_.push_back({inner + j, rim + j, rim + next});
            triangles_.push_back({inner + j, rim + next, inner + next});
        }
    }
    // Unlike addLoft, each triangle here is flipped on its own to face facing, since all of them
    // lie in one plane.
    for (size_t i = firstTriangle; i < triangles_.size(); ++i)
        if (faceNormal(vertices_, triangles_[i]).dot(facing) < 0)
            std::swap(triangles_[i][1], triangles_[i][2]);
}

void ShapeBuilder::computeNormals() {
    using Key = std::tuple<size_t, float, float, float>;
    // The shape number is the count of shape starts at or below index, e.g. with starts {0, 40},
    // vertex 39 gives 1 and vertex 40 gives 2; positions are then compared exactly.
    auto keyOf = [&](int index) {
        const auto after =
            std::upper_bound(shapeStarts_.begin(), shapeStarts_.end(), static_cast<size_t>(index));
        const size_t shape = static_cast<size_t>(after - shapeStarts_.begin());
        const Vector& p = vertices_[index].position;
        return Key{shape, p.x, p.y, p.z};
    };
    std::map<Key, Vector> sums;
    for (const auto& triangle : triangles_) {
        const Vector n = faceNormal(vertices_, triangle);
        for (int index : triangle) {
            Vector& sum = sums[keyOf(index)];
            sum = sum + n;
        }
    }
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const Vector sum = sums[keyOf(static_cast<int>(i))];
        // A vertex in no triangle, or whose face normals cancel out, points up.
        vertices_[i].normal = sum.length() > 0 ? sum.normalized() : Vector(0, 1, 0);
    }
}
