// Writes the model benchmark's files into a folder: one 250 x 100 grid of quads (50,000
// triangles, 25,351 vertices) over a rolling surface, with texture coordinates and one
// material, as .3ds (z up, as that format has it) and as .x text and binary (y up, with
// normals), so that each format's reader does its usual work; and the torus of
// exported_torus.h in its three forms.
#include "exported_torus.h"
#include "model_writers/three_ds_writer.h"
#include "x_files.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// 250 x 100 quads give 251 x 101 = 25,351 vertices; the highest index, 25,350, fits the uint16_t
// of .3ds.
constexpr int columns = 250, rows = 100;

// Row-major, with columns + 1 vertices per row: vertexAt(0, 1) is 251.
int vertexAt(int column, int row) { return row * (columns + 1) + column; }

// Height stays between -2 and 2.
float heightAt(int column, int row) { return 2 * std::sin(column * 0.21f) * std::cos(row * 0.17f); }

three_ds::Model threeDsGrid() {
    three_ds::TriangleMesh mesh;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            // .3ds is z up, so the height goes in z.
            mesh.vertices.push_back({float(column), float(row), heightAt(column, row)});
            mesh.texCoords.push_back({float(column) / columns, float(row) / rows});
        }
    three_ds::FaceGroup group{"surface", {}};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const auto a = uint16_t(vertexAt(column, row)), b = uint16_t(vertexAt(column + 1, row));
            const auto c = uint16_t(vertexAt(column + 1, row + 1));
            const auto d = uint16_t(vertexAt(column, row + 1));
            for (const three_ds::Face& face :
                 {three_ds::Face{a, b, c, 7}, three_ds::Face{a, c, d, 7}}) {
                group.faces.push_back(uint16_t(mesh.faces.size()));
                mesh.faces.push_back(face);
            }
        }
    mesh.faceGroups.push_back(group);
    three_ds::Model model;
    model.materials.push_back({"surface", std::array<float, 3>{0.8f, 0.6f, 0.4f}, {}, ""});
    model.objects.push_back({"grid", {mesh}});
    return model;
}

XFileSpec xGrid() {
    std::vector<XVector> vertices, normals;
    std::vector<std::array<float, 2>> coords;
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) {
            // y up: the height goes in y and the row in z.
            vertices.push_back({float(column), heightAt(column, row), float(row)});
            // The slopes are heightAt's derivatives in column and row, and the normal is (-slopeX,
            // 1, -slopeZ) normalised. At column 0, row 0: slopeX 0.42, slopeZ 0, length about
            // 1.084, normal about (-0.387, 0.922, 0).
            const float slopeX = 2 * 0.21f * std::cos(column * 0.21f) * std::cos(row * 0.17f);
            const float slopeZ = -2 * 0.17f * std::sin(column * 0.21f) * std::sin(row * 0.17f);
            const float length = std::sqrt(slopeX * slopeX + 1 + slopeZ * slopeZ);
            normals.push_back({-slopeX / length, 1 / length, -slopeZ / length});
            // v is flipped so that row 0 gets v = 1.
            coords.push_back({float(column) / columns, 1 - float(row) / rows});
        }
    std::vector<XFace> faces;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const uint32_t a = vertexAt(column, row), b = vertexAt(column + 1, row);
            const uint32_t c = vertexAt(column + 1, row + 1), d = vertexAt(column, row + 1);
            faces.push_back({a, c, b});
            faces.push_back({a, d, c});
        }
    XObjectSpec material =
        xMaterial("surface", {0.8f, 0.6f, 0.4f, 1}, 10, {1, 1, 1}, {0, 0, 0}, {});
    XObjectSpec mesh =
        xMesh("gridMesh", vertices, faces,
              {xMeshNormals(normals, faces), xMeshTextureCoords(coords),
               xMeshMaterialList(1, std::vector<uint32_t>(faces.size(), 0), {material})});
    const std::array<float, 16> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    XFileSpec file;
    file.objects.push_back(xFrame("grid", {xFrameTransformMatrix(identity), mesh}));
    return file;
}

bool save(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (saveBytes(path, bytes)) return true;
    std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // An argument that already ends in "/" gives a doubled slash.
    const std::string folder = std::string(argv[1]) + "/";
    const XFileSpec x = xGrid();
    // && stops at the first failure, so later files are not written and main returns 1.
    const bool saved = save(folder + "grid.3ds", three_ds::modelBytes(threeDsGrid())) &&
                       save(folder + "grid_text.x", xTextFile(x)) &&
                       save(folder + "grid_binary.x", xBinaryFile(x)) &&
                       save(folder + "torus_text.x", exportedTorusText()) &&
                       save(folder + "torus_binary.x", exportedTorusBinary()) &&
                       save(folder + "torus.3ds", exportedTorus3ds());
    return saved ? 0 : 1;
}
