#include "scratch_files.h"

#include "bsp_files.h"
#include "image_files.h"
#include "md2_files.h"
#include "movie_files.h"
#include "sound_files.h"
#include "x_files.h"

#include "model_writers/eb3d_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

TestImage gradient(int width, int height) {
    TestImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(0xFF000000u | uint32_t(x * 255 / width) << 16 |
                                   uint32_t(y * 255 / height) << 8 | uint32_t((x ^ y) & 0xFF));
    return image;
}

XFileSpec triangleModel() {
    XFileSpec file;
    file.objects.push_back(xFrame(
        "root", {xFrameTransformMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
                 xMesh("tri", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}},
                       {xMeshTextureCoords({{0, 0}, {1, 0}, {0, 1}, {1, 1}})})}));
    return file;
}

// A small animated model: a triangle whose node turns and rises over ten frames, with a
// child node that has keys of its own.
std::vector<uint8_t> keyedModel() {
    eb3d::Mesh mesh;
    eb3d::VertexBlock block;
    for (const eb3d::Vec3& corner : {eb3d::Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) {
        eb3d::Vertex vertex;
        vertex.position = corner;
        block.vertices.push_back(vertex);
    }
    mesh.vertexBlocks.push_back(block);
    mesh.triangleLists.push_back({-1, {{0, 1, 2}}});
    eb3d::KeySet keys;
    keys.flags = eb3d::keyPosition | eb3d::keyRotation | eb3d::keyScale;
    for (int frame = 0; frame <= 10; frame += 5) {
        eb3d::Key key;
        key.frame = frame;
        key.position = {0, static_cast<float>(frame) / 5, 0};
        key.rotation = {frame == 5 ? 0.7071f : 1.0f, 0, frame == 5 ? 0.7071f : 0.0f, 0};
        keys.keys.push_back(key);
    }
    eb3d::Node child;
    child.name = "child";
    child.position = {1, 0, 0};
    child.keySets.push_back(keys);
    eb3d::Node root;
    root.name = "root";
    root.mesh = mesh;
    root.keySets.push_back(keys);
    root.animation = eb3d::Animation{0, 10, 30};
    root.children.push_back(child);
    eb3d::Model model;
    model.nodes.push_back(root);
    return eb3d::modelBytes(model);
}

// Strings as WriteString writes them: each one's length in 4 bytes, then its bytes.
std::vector<uint8_t> stringsFile(const std::vector<std::string>& strings) {
    std::vector<uint8_t> bytes;
    for (const std::string& text : strings) {
        const auto length = static_cast<uint32_t>(text.size());
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(length >> shift));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    return bytes;
}

// Files made by writers that write a path, read back as bytes.
template <typename Writer>
std::vector<uint8_t> bytesWrittenBy(const std::string& extension, Writer write) {
    const std::string path = std::filesystem::temp_directory_path().string() + "/ember-fuzz-" +
                             std::to_string(getpid()) + extension;
    write(path);
    std::vector<uint8_t> bytes = readAll(path);
    std::remove(path.c_str());
    return bytes;
}

std::vector<ScratchFile> goodFiles() {
    std::vector<ScratchFile> files;
    const TestImage picture = gradient(16, 16);
    files.push_back({"image.bmp", bytesWrittenBy(".bmp", [&](const std::string& p) {
                         writeBmp24(p, picture);
                     })});
    files.push_back({"image.tga", bytesWrittenBy(".tga", [&](const std::string& p) {
                         writeTga(p, picture, true);
                     })});
    files.push_back({"image.png", bytesWrittenBy(".png", [&](const std::string& p) {
                         writePngRgba(p, picture);
                     })});
    files.push_back({"strip.bmp", bytesWrittenBy(".bmp", [&](const std::string& p) {
                         writeBmp24(p, gradient(64, 16));
                     })});
    files.push_back({"height.bmp", bytesWrittenBy(".bmp", [&](const std::string& p) {
                         writeBmp24(p, gradient(32, 32));
                     })});
    const TestSound tone = sineTone(2000, 1, 22050, 440, 8000);
    files.push_back(
        {"sound.wav", bytesWrittenBy(".wav", [&](const std::string& p) { writeWav(p, tone); })});
    files.push_back(
        {"sound.ogg", bytesWrittenBy(".ogg", [&](const std::string& p) { writeOgg(p, tone); })});
    files.push_back({"song.mod", bytesWrittenBy(".mod", writeShortMod)});
    files.push_back({"song.mid", bytesWrittenBy(".mid", writeShortMidi)});
    TestMovie clip;
    clip.frames = plainFrames(16, 16, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    clip.sound = sineTone(2000, 1, 22050, 440, 8000);
    files.push_back(
        {"clip.avi", bytesWrittenBy(".avi", [&](const std::string& p) { writeMovie(p, clip); })});
    files.push_back({"model.x", xTextFile(triangleModel())});
    files.push_back({"binary.x", xBinaryFile(triangleModel())});
    files.push_back({"keys.e3d", keyedModel()});
    files.push_back({"figure.md2", md2Bytes(md2Square(3))});
    files.push_back({"level.bsp", bspLevelBytes(minimalBspLevel())});
    files.push_back({"rooms.bsp", bspLevelBytes(generatedBspLevel(4, 8, 1))});
    files.push_back({"curved.bsp", bspLevelBytes(sampleBspLevel())});
    // The model viewer's assets, made by every build beside the runtime.
    for (const auto& [name, asset] : {std::pair<const char*, const char*>{"figure.e3d", "6"},
                                      {"hat.3ds", "hat.3ds"},
                                      {"hat.bmp", "hat.bmp"}})
        files.push_back({name, readAll(std::string(EMBER_ASSETS_DIR) + "/" + asset)});
    files.push_back({"sub/data.txt", {'o', 'n', 'e', '\n', 't', 'w', 'o', '\r', '\n'}});
    files.push_back({"strings.dat", stringsFile({"one", "", "a longer string of text", "\xff"})});
    return files;
}

// Damaged copies: cut to three fifths, every 97th byte set to 0xff, the first 64 bytes
// zeroed. The good file is a copy: it may lie in the list that grows.
void addDamaged(std::vector<ScratchFile>& files, ScratchFile good) {
    std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + good.bytes.size() * 3 / 5);
    files.push_back({"cut-" + good.name, cut});
    std::vector<uint8_t> flipped = good.bytes;
    for (size_t at = 13; at < flipped.size(); at += 97) flipped[at] = 0xff;
    files.push_back({"flip-" + good.name, flipped});
    std::vector<uint8_t> zeroed = good.bytes;
    for (size_t at = 8; at < zeroed.size() && at < 64; ++at) zeroed[at] = 0;
    files.push_back({"zero-" + good.name, zeroed});
}

} // namespace

const std::vector<ScratchFile>& scratchFiles() {
    static const std::vector<ScratchFile> files = [] {
        std::vector<ScratchFile> all = goodFiles();
        const size_t good = all.size();
        for (size_t i = 0; i < good; ++i)
            if (all[i].name.find('/') == std::string::npos) addDamaged(all, all[i]);
        for (const char* name : {"empty.bmp", "empty.x", "empty.md2", "empty.bsp", "empty.wav",
                                 "empty.e3d", "empty.avi"})
            all.push_back({name, {}});
        return all;
    }();
    return files;
}

void writeScratchFiles(const std::string& folder) {
    // The folder itself stays: it is the current folder of the runs.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(entry.path());
    std::filesystem::create_directories(folder + "/sub");
    for (const ScratchFile& file : scratchFiles()) {
        std::ofstream out(folder + "/" + file.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
    }
}

const std::vector<std::string>& fileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const ScratchFile& file : scratchFiles()) all.push_back(file.name);
        for (const char* name :
             {"IMAGE.BMP", "Figure.E3D", "Model.X", "SOUND.WAV", "Level.BSP", "sub\\data.txt",
              "SUB/DATA.TXT", "missing.bmp", "missing.x", "missing", "new.dat", "new.bmp", "sub",
              ".", "", "sub/", "nofolder/file.bmp"})
            all.push_back(name);
        all.push_back(std::string(300, 'n') + ".bmp");
        return all;
    }();
    return names;
}

const std::vector<std::string>& fileNames(FileKind kind) {
    static const std::vector<std::string> byKind[] = {
        {},
        {"image.bmp", "image.tga", "image.png", "strip.bmp", "height.bmp", "hat.bmp"},
        {"sound.wav", "sound.ogg"},
        // The MIDI song starts the synthesiser, a second or more under emulation: it comes
        // with the other names only.
        {"song.mod", "sound.wav", "sound.ogg"},
        {"clip.avi"},
        {"model.x", "binary.x", "figure.e3d", "keys.e3d", "hat.3ds"},
        {"figure.md2"},
        {"level.bsp", "rooms.bsp", "curved.bsp"},
        // Square, with a side that is a power of 2: any other image ends the program.
        {"height.bmp", "image.bmp", "image.png"},
        {".", "sub", "sub/", "./sub"}};
    return kind == FileKind::Any ? fileNames() : byKind[static_cast<size_t>(kind)];
}
