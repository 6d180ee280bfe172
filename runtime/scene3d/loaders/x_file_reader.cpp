#include "scene3d/loaders/x_file_reader.h"

#include "platform/files/file_names.h"
#include "platform/xfile/x_file.h"
#include "scene3d/animation/animation.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/loaders/model_conversion.h"
#include "scene3d/materials/materials.h"
#include "scene3d/meshes/meshes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

enum AnimationKeyType : uint32_t { rotationKey = 0, scaleKey = 1, positionKey = 2 };

bool isA(const XDataObject& object, const XGuid& id) { return object.templateId() == id; }

// Reads a data block as its template lays it out. The parser makes blocks match their
// templates, but a count is still held to what the rest of the block can hold, and a read
// past the end gives zeros, so no walk over a block can overrun it.
class DataReader {
public:
    // Reads nothing: every value is zero.
    DataReader() = default;
    explicit DataReader(const std::vector<uint8_t>& data)
        : at_(data.data()), end_(data.data() + data.size()) {}

    uint32_t u32() { return read<uint32_t>(); }
    float f32() { return read<float>(); }
    Vector vector() {
        const float x = f32(), y = f32();
        return {x, y, f32()};
    }
    // A count of elements of the given size, cut to those the block still holds.
    uint32_t count(size_t elementBytes) {
        const uint32_t claimed = u32();
        return static_cast<uint32_t>(std::min<size_t>(claimed, left() / elementBytes));
    }
    void skip(size_t bytes) { at_ += std::min(bytes, left()); }

private:
    size_t left() const { return static_cast<size_t>(end_ - at_); }
    template <class T> T read() {
        T value{};
        if (left() < sizeof value) return value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }

    const uint8_t* at_ = nullptr;
    const uint8_t* end_ = nullptr;
};

uint32_t colourChannel(float value) {
    const float scaled = value * 255;
    if (!(scaled > 0)) return 0;
    return scaled >= 255 ? 255 : static_cast<uint32_t>(scaled);
}

// One load: the frame-name map and the longest key time live only while it runs.
class XLoad {
public:
    XLoad(const Transform& conversion, int flags)
        : conversion_(conversion), skipAnimation_(flags & loadStaticMesh),
          skipMeshes_(flags & loadAnimationOnly) {}

    Mesh* read(const XFile& file);

private:
    Vector point(const Vector& p) const {
        return conversion_.converting ? conversion_.tform.transformPoint(p) : p;
    }
    Vector direction(const Vector& v) const {
        return conversion_.converting ? conversion_.tform.matrix.transformVector(v) : v;
    }

    // level: the frame's level in the file, a top-level frame's being 1 (the root that the
    // reader makes above them is no level of the file).
    Mesh* readFrame(const XDataObject& frame, int level);
    void readFrameTransform(const XDataObject& matrix, Mesh& frame);
    void readMesh(const XDataObject& object, Mesh* target);
    Brush readMaterial(const XDataObject& material);
    void readAnimationSet(const XDataObject& set);
    void readAnimationKey(const XDataObject& key, SceneObject& target);
    Quat convertedRotation(Quat rotation) const;

    ModelConversion conversion_;
    bool skipAnimation_, skipMeshes_;
    // Set by a frame that would sit deeper than a model may: the file is then refused.
    bool tooDeep_ = false;
    int longestKeyTime_ = 0;
    std::map<std::string, Mesh*> frames_;
};

Mesh* XLoad::read(const XFile& file) {
    Mesh* root = new Mesh;
    for (const XDataObject* object : file.objects()) {
        if (isA(*object, xTemplates::Mesh) && !skipMeshes_) readMesh(*object, root);
        if (isA(*object, xTemplates::Frame)) readFrame(*object, 1)->setParent(root);
        if (isA(*object, xTemplates::AnimationSet) && !skipAnimation_) readAnimationSet(*object);
    }
    if (tooDeep_) {
        delete root;
        return nullptr;
    }
    if (!skipAnimation_) root->setAnimator(new Animator(root, longestKeyTime_));
    return root;
}

// Names of any length are kept: a long frame name must not cost the frame its contents.
Mesh* XLoad::readFrame(const XDataObject& object, int level) {
    Mesh* frame = new Mesh;
    frame->setName(object.name());
    frames_[object.name()] = frame;
    for (const XChild& child : object.children()) {
        const XDataObject* part = child.dataObject();
        if (!part) continue;
        if (isA(*part, xTemplates::FrameTransformMatrix)) readFrameTransform(*part, *frame);
        if (isA(*part, xTemplates::Frame) && level == maxModelDepth) tooDeep_ = true;
        if (isA(*part, xTemplates::Frame) && level < maxModelDepth)
            readFrame(*part, level + 1)->setParent(frame);
        if (isA(*part, xTemplates::Mesh) && !skipMeshes_) readMesh(*part, frame);
    }
    return frame;
}

// Rows of a 4x4 matrix whose last column is not used: the first three rows are the axes,
// the fourth the position.
void XLoad::readFrameTransform(const XDataObject& matrix, Mesh& frame) {
    DataReader data(matrix.data());
    Vector rows[4];
    for (Vector& row : rows) {
        row = data.vector();
        data.f32();
    }
    Transform local(Matrix(rows[0], rows[1], rows[2]), rows[3]);
    if (conversion_.converting) local = conversion_.tform * local * conversion_.tform.inverse();
    frame.setLocalTform(local);
}

void XLoad::readMesh(const XDataObject& object, Mesh* target) {
    DataReader data(object.data());
    MeshLoader::begin();
    const uint32_t vertexCount = data.count(3 * sizeof(float));
    Surface::Vertex vertex = MeshLoader::newVertex();
    MeshLoader::reserveVertices(static_cast<int>(vertexCount));
    for (uint32_t index = 0; index < vertexCount; ++index) {
        const Vector position = point(data.vector());
        vertex.coords[0] = position.x;
        vertex.coords[1] = position.y;
        vertex.coords[2] = position.z;
        MeshLoader::addVertex(vertex);
    }
    // The faces end the block: they are read where they stand once the children have
    // given the materials, and so are the material indices of the last material list.
    DataReader faces = data;
    const uint32_t faceCount = faces.count(sizeof(uint32_t));
    DataReader faceMaterials;
    uint32_t listedMaterials = 0;
    std::vector<Brush> materials;
    bool hasNormals = false;
    for (const XChild& child : object.children()) {
        const XDataObject* part = child.dataObject();
        if (!part) continue;
        DataReader values(part->data());
        if (isA(*part, xTemplates::MeshMaterialList)) {
            values.u32();
            listedMaterials = values.count(sizeof(uint32_t));
            faceMaterials = values;
            for (const XChild& entry : part->children()) {
                const XDataObject* material = entry.resolve();
                if (material && isA(*material, xTemplates::Material))
                    materials.push_back(readMaterial(*material));
            }
        } else if (isA(*part, xTemplates::MeshTextureCoords)) {
            if (values.count(2 * sizeof(float)) != vertexCount) continue;
            for (uint32_t index = 0; index < vertexCount; ++index) {
                Surface::Vertex& target = MeshLoader::vertex(static_cast<int>(index));
                const float u = values.f32(), v = values.f32();
                target.texCoords[0][0] = target.texCoords[1][0] = u;
                target.texCoords[0][1] = target.texCoords[1][1] = v;
            }
        } else if (isA(*part, xTemplates::MeshVertexColors)) {
            const uint32_t count = values.count(5 * sizeof(float));
            if (count != vertexCount || count == 0) continue;
            for (uint32_t entry = 0; entry < count; ++entry) {
                const uint32_t index = values.u32();
                const uint32_t red = colourChannel(values.f32());
                const uint32_t green = colourChannel(values.f32());
                const uint32_t blue = colourChannel(values.f32());
                values.f32();
                if (index >= vertexCount) continue;
                MeshLoader::vertex(static_cast<int>(index)).color =
                    0xFF000000u | red << 16 | green << 8 | blue;
            }
        } else if (isA(*part, xTemplates::MeshNormals)) {
            if (values.count(3 * sizeof(float)) != vertexCount) continue;
            const Matrix carry = conversion_.tform.matrix.cofactor();
            for (uint32_t index = 0; index < vertexCount; ++index) {
                Vector normal = carry.transformVector(values.vector());
                const float length = normal.length();
                if (length > 0) normal = normal / length;
                float* to = MeshLoader::vertex(static_cast<int>(index)).normal;
                to[0] = normal.x;
                to[1] = normal.y;
                to[2] = normal.z;
            }
            hasNormals = true;
        }
    }
    if (materials.empty()) materials.emplace_back();
    // Triangles go to the builder a run of one material at a time: files give most faces
    // the material of the face before.
    std::vector<uint32_t> corners;
    std::vector<int> run;
    run.reserve(3 * static_cast<size_t>(faceCount)); // room for every face a triangle
    uint32_t runMaterial = 0;
    auto flush = [&] {
        if (!run.empty()) MeshLoader::addTriangles(std::move(run), materials[runMaterial]);
        run.clear();
    };
    for (uint32_t face = 0; face < faceCount; ++face) {
        corners.resize(faces.count(sizeof(uint32_t)));
        for (uint32_t& corner : corners) corner = faces.u32();
        const uint32_t material = face < listedMaterials ? faceMaterials.u32() : 0;
        const size_t size = corners.size();
        if (size < 3 || material >= materials.size()) continue;
        if (std::any_of(corners.begin(), corners.end(),
                        [&](uint32_t index) { return index >= vertexCount; }))
            continue;
        if (material != runMaterial) flush();
        runMaterial = material;
        for (size_t corner = 2; corner < size; ++corner) {
            const int a = static_cast<int>(corners[0]);
            const int b = static_cast<int>(corners[corner - 1]);
            const int c = static_cast<int>(corners[corner]);
            run.insert(run.end(), {a, conversion_.mirrored ? c : b, conversion_.mirrored ? b : c});
        }
    }
    flush();
    MeshLoader::end(target);
    if (!hasNormals) target->updateNormals();
}

Brush XLoad::readMaterial(const XDataObject& material) {
    Brush brush;
    DataReader data(material.data());
    const Vector colour = data.vector();
    const float alpha = data.f32();
    brush.setColor(colour.x, colour.y, colour.z);
    if (alpha != 0) brush.setAlpha(alpha);
    for (const XChild& child : material.children()) {
        const XDataObject* part = child.dataObject();
        if (!part || !isA(*part, xTemplates::TextureFilename)) continue;
        const uint32_t text = DataReader(part->data()).u32();
        if (text >= part->strings().size()) continue;
        brush.setTexture(0, Texture(part->strings()[text], 0), 0);
        brush.setColor(1, 1, 1);
    }
    return brush;
}

// Only frames read before the set can be targets: the map holds those.
void XLoad::readAnimationSet(const XDataObject& set) {
    for (const XChild& child : set.children()) {
        const XDataObject* animation = child.dataObject();
        if (!animation || !isA(*animation, xTemplates::Animation)) continue;
        Mesh* target = nullptr;
        for (const XChild& part : animation->children()) {
            if (part.isReference()) {
                const XDataObject* frame = part.resolve();
                if (!frame || !isA(*frame, xTemplates::Frame)) continue;
                const auto found = frames_.find(frame->name());
                if (found != frames_.end()) target = found->second;
            } else if (isA(*part.dataObject(), xTemplates::AnimationKey) && target) {
                readAnimationKey(*part.dataObject(), *target);
            }
        }
    }
}

void XLoad::readAnimationKey(const XDataObject& key, SceneObject& target) {
    DataReader data(key.data());
    Animation keys = target.getKeys();
    const uint32_t type = data.u32();
    const uint32_t count = data.count(2 * sizeof(uint32_t));
    for (uint32_t index = 0; index < count; ++index) {
        const int frame = static_cast<int>(std::min<uint32_t>(data.u32(), INT_MAX));
        longestKeyTime_ = std::max(longestKeyTime_, frame);
        const uint32_t values = data.u32();
        if (type == rotationKey && values == 4) {
            const float w = data.f32(), x = data.f32(), y = data.f32(), z = data.f32();
            Quat rotation(w, x, y, z);
            if (conversion_.converting) rotation = convertedRotation(rotation);
            keys.setRotationKey(frame, rotation);
        } else if (type == scaleKey && values == 3) {
            const Vector scale = direction(data.vector());
            keys.setScaleKey(frame, {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        } else if (type == positionKey && values == 3) {
            keys.setPositionKey(frame, point(data.vector()));
        } else {
            data.skip(static_cast<size_t>(values) * sizeof(float));
        }
    }
    target.getKeys() = keys;
}

// The half angle and the axis are carried over apart: the axis maps like a direction, and
// a mirroring conversion turns the other way. A rotation too small to have an axis, or
// whose axis the conversion loses, becomes none.
Quat XLoad::convertedRotation(Quat rotation) const {
    if (!(std::fabs(rotation.w) < 0.999999f)) return Quat();
    const float length = std::sqrt(rotation.dot(rotation));
    rotation = rotation / length;
    float half = std::acos(std::clamp(rotation.w, -1.0f, 1.0f));
    if (conversion_.mirrored) half = -half;
    const Vector axis = direction(rotation.vectorPart());
    if (!(axis.length() > 0)) return Quat();
    return Quat(std::cos(half), axis.normalized() * std::sin(half));
}

} // namespace

XFileReader xFileReader;

Mesh* XFileReader::load(const std::string& file, const Transform& conversion, int flags) {
    const XFileResult parsed = XFile::open(resolveFileName(file));
    if (!parsed.file) return nullptr;
    return XLoad(conversion, flags).read(*parsed.file);
}
