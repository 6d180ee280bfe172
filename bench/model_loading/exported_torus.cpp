/*
 * Builds one torus mesh and writes it in three file forms. The .x text form is assembled line by
 * line with snprintf. The .x binary form is built from xFrame, xMesh and xMaterial specs and
 * serialised by xBinaryFile. The .3ds form goes through three_ds::modelBytes. Each exporter calls
 * torus() anew, so all three files hold the same vertices, faces and material values; the .3ds
 * form swaps y and z and reverses each triangle's winding.
 */
#include "exported_torus.h"

#include "model_writers/three_ds_writer.h"
#include "x_files.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// around counts steps round the central axis and across counts steps round the tube: 25,000
// vertices, all below the 65,536 that the .3ds form's uint16_t indices can hold.
constexpr int around = 250, across = 100;
constexpr float majorRadius = 20, minorRadius = 6.5f;

struct Torus {
    std::vector<XVector> vertices; // y up
    std::vector<XFace> faces;
};

// The modulo joins the last step and ring back to the first, closing the surface without duplicate
// seam vertices: vertexAt(250, 3) is 3.
uint32_t vertexAt(int step, int ring) { return uint32_t(step % around * across + ring % across); }

Torus torus() {
    Torus torus;
    const float turn = 2 * float(M_PI);
    for (int step = 0; step < around; ++step)
        for (int ring = 0; ring < across; ++ring) {
            const float u = turn * step / around, v = turn * ring / across;
            // reach is the distance from the y axis; it runs from 13.5 to 26.5.
            const float reach = majorRadius + minorRadius * std::cos(v);
            torus.vertices.push_back(
                {reach * std::cos(u), minorRadius * std::sin(v), reach * std::sin(u)});
        }
    for (int step = 0; step < around; ++step)
        for (int ring = 0; ring < across; ++ring) {
            const uint32_t a = vertexAt(step, ring), b = vertexAt(step + 1, ring);
            const uint32_t c = vertexAt(step + 1, ring + 1), d = vertexAt(step, ring + 1);
            // Two triangles per quad, a-c-b and a-d-c, the same winding xGrid uses.
            torus.faces.push_back({a, c, b});
            torus.faces.push_back({a, d, c});
        }
    return torus;
}

const std::array<float, 4> faceColour = {0.8f, 0.6f, 0.4f, 1};
constexpr float specularPower = 10;

template <typename... Values>
void appendLine(std::string& out, const char* format, Values... values) {
    // snprintf cuts any line longer than 159 characters; every format used here stays far shorter.
    char line[160];
    std::snprintf(line, sizeof line, format, values...);
    out += line;
    out += '\n';
}

// The last element of an array ends the member too.
const char* separator(size_t index, size_t count) { return index + 1 < count ? "," : ";"; }

} // namespace

std::vector<uint8_t> exportedTorusText() {
    const Torus mesh = torus();
    std::string out = "xof 0302txt 0032\n\nFrame torus {\n\n FrameTransformMatrix {\n";
    out += "  1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
           "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n }\n\n";
    out += " Mesh torusMesh {\n";
    appendLine(out, "  %zu;", mesh.vertices.size());
    for (size_t index = 0; index < mesh.vertices.size(); ++index) {
        const XVector& vertex = mesh.vertices[index];
        // The last vertex gets ";" after its own ";", which ends the array and the member with
        // ";;".
        appendLine(out, "  %.6f;%.6f;%.6f;%s", vertex[0], vertex[1], vertex[2],
                   separator(index, mesh.vertices.size()));
    }
    appendLine(out, "  %zu;", mesh.faces.size());
    for (size_t index = 0; index < mesh.faces.size(); ++index) {
        const auto& face = mesh.faces[index];
        appendLine(out, "  3;%u,%u,%u;%s", face[0], face[1], face[2],
                   separator(index, mesh.faces.size()));
    }
    out += "\n  MeshMaterialList {\n   1;\n";
    appendLine(out, "   %zu;", mesh.faces.size());
    for (size_t index = 0; index < mesh.faces.size(); ++index)
        appendLine(out, "   0%s", index + 1 < mesh.faces.size() ? "," : ";;");
    out += "\n   Material surface {\n";
    appendLine(out, "    %.6f;%.6f;%.6f;%.6f;;", faceColour[0], faceColour[1], faceColour[2],
               faceColour[3]);
    // The float goes to snprintf as a double, as %f expects.
    appendLine(out, "    %.6f;", specularPower);
    out += "    1.000000;1.000000;1.000000;;\n    0.000000;0.000000;0.000000;;\n";
    out += "   }\n  }\n }\n}\n";
    // The bytes of the string, with no terminating NUL.
    return {out.begin(), out.end()};
}

std::vector<uint8_t> exportedTorusBinary() {
    const Torus mesh = torus();
    // The same values as the text form: colour, specular power 10, white specular and black
    // emissive colour.
    XObjectSpec material =
        xMaterial("surface", faceColour, specularPower, {1, 1, 1}, {0, 0, 0}, {});
    XObjectSpec meshObject =
        xMesh("torusMesh", mesh.vertices, mesh.faces,
              {xMeshMaterialList(1, std::vector<uint32_t>(mesh.faces.size(), 0), {material})});
    const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    XFileSpec file;
    file.objects.push_back(xFrame("torus", {xFrameTransformMatrix(identity), meshObject}));
    return xBinaryFile(file);
}

// z up, and so the other winding.
std::vector<uint8_t> exportedTorus3ds() {
    const Torus mesh = torus();
    three_ds::TriangleMesh triangles;
    for (const XVector& vertex : mesh.vertices)
        triangles.vertices.push_back({vertex[0], vertex[2], vertex[1]});
    three_ds::FaceGroup group{"surface", {}};
    for (const auto& face : mesh.faces) {
        // Records each face's index in the group, so every face uses the material "surface".
        group.faces.push_back(uint16_t(triangles.faces.size()));
        // Swapping the second and third indices keeps the faces facing outward after y and z trade
        // places.
        triangles.faces.push_back({uint16_t(face[0]), uint16_t(face[2]), uint16_t(face[1]), 7});
    }
    triangles.faceGroups.push_back(group);
    three_ds::Model model;
    model.materials.push_back(
        {"surface", std::array<float, 3>{faceColour[0], faceColour[1], faceColour[2]}, {}, ""});
    model.objects.push_back({"torus", {triangles}});
    return three_ds::modelBytes(model);
}
