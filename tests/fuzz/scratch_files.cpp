/*
 * Builds, once per process, the files the fuzzer's programs may open, and the lists of names to
 * open them by. Writers that take a path write to a temporary file whose bytes are read back and
 * the file removed; other generators return bytes directly. scratchFiles keeps the good files,
 * three damaged copies of each top-level one, empty files and odd-sized files in a function-local
 * static. The name lists are built the same way from those files, plus names that match none of
 * them, and are split by kind for statements that want a file of one sort.
 */
#include "scratch_files.h"

#include "bsp_files.h"
#include "image_files.h"
#include "md2_files.h"
#include "movie_files.h"
#include "sound_files.h"
#include "x_files.h"

#include "model_writers/eb3d_writer.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file as raw bytes; a path that cannot be opened gives an empty vector, since the
// stream then yields no characters.
std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Opaque pixels, row by row from the top: red rises with x, green with y, blue is the low byte of
// x ^ y. Red never reaches 255, as x stays below width: at width 16, x = 15 gives 15 * 255 / 16 =
// 239.
TestImage gradient(int width, int height) {
    TestImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(0xFF000000u | uint32_t(x * 255 / width) << 16 |
                                   uint32_t(y * 255 / height) << 8 | uint32_t((x ^ y) & 0xFF));
    return image;
}

// One frame named root, with an identity matrix, holding a mesh of four corners of a unit square
// cut into two triangles, each corner with texture coordinates equal to its position.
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
    // Keys at frames 0, 5 and 10: the position's y is frame / 5 (0, 1, 2) and the rotation's first
    // and third values are 0.7071 at frame 5 only, 1 and 0 otherwise. The same key set is copied
    // into both nodes.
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
    // The path depends only on the process and the extension, so every call reuses it: each write
    // replaces the last one's file, and calls must not run side by side.
    const std::string path = std::filesystem::temp_directory_path().string() + "/ember-fuzz-" +
                             std::to_string(getpid()) + extension;
    write(path);
    std::vector<uint8_t> bytes = readAll(path);
    std::remove(path.c_str());
    return bytes;
}

// A quad whose brush is textured with the picture.
std::vector<uint8_t> texturedModel(const std::string& texture) {
    // The mesh's brush 0 names texture 0, which is the given file name, so the model loads that
    // picture from the scratch files when it loads; each vertex's texture coordinates equal its x
    // and y.
    eb3d::Mesh mesh;
    mesh.brushId = 0;
    eb3d::VertexBlock block;
    block.texCoordSets = 1;
    block.texCoordSetSize = 2;
    for (const auto& [x, y] : {std::pair<float, float>{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        eb3d::Vertex vertex;
        vertex.position = {x, y, 0};
        vertex.texCoords = {x, y};
        block.vertices.push_back(vertex);
    }
    mesh.vertexBlocks.push_back(block);
    mesh.triangleLists.push_back({0, {{0, 1, 2}, {1, 3, 2}}});
    eb3d::Node root;
    root.name = "quad";
    root.mesh = mesh;
    eb3d::Model model;
    model.textures.push_back({texture});
    eb3d::Brush brush;
    brush.name = "odd";
    brush.textureIds = {0};
    model.brushes.push_back(brush);
    model.nodes.push_back(root);
    return eb3d::modelBytes(model);
}

// A strip of triangles along x over the given number of vertices.
std::vector<uint8_t> stripModel(int vertices) {
    // Vertex k sits at (k / 2, k % 2), zigzagging between y = 0 and y = 1, and each triangle takes
    // three neighbours. For 127 vertices that gives 125 triangles spanning x from 0 to 63.
    eb3d::Mesh mesh;
    eb3d::VertexBlock block;
    for (int k = 0; k < vertices; ++k) {
        eb3d::Vertex vertex;
        vertex.position = {static_cast<float>(k / 2), static_cast<float>(k % 2), 0};
        block.vertices.push_back(vertex);
    }
    mesh.vertexBlocks.push_back(block);
    eb3d::Triangles triangles;
    for (int k = 0; k + 2 < vertices; ++k) triangles.indices.push_back({k, k + 1, k + 2});
    mesh.triangleLists.push_back(triangles);
    eb3d::Node root;
    root.name = "strip";
    root.mesh = mesh;
    eb3d::Model model;
    model.nodes.push_back(root);
    return eb3d::modelBytes(model);
}

// Every file here is valid for its format; names may hold a folder, as sub/data.txt does. Writers
// that already take only a path, such as writeShortMod, are passed as they are.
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
    // Mixes a line ending in LF with one ending in CR LF.
    files.push_back({"sub/data.txt", {'o', 'n', 'e', '\n', 't', 'w', 'o', '\r', '\n'}});
    // Includes an empty string and a single 0xff byte.
    files.push_back({"strings.dat", stringsFile({"one", "", "a longer string of text", "\xff"})});
    return files;
}

// Sizes from 1 to 130 wide that are not multiples of 8 or 16 (but one of 2 x 2): the last
// pixels of a row, where code that works in strokes of several pixels goes wrong.
struct OddSize {
    // Pixels across and down.
    int width, height;
};
constexpr OddSize oddSizes[] = {{1, 1},   {2, 2},  {1, 6},   {3, 5},    {7, 3},   {13, 9},
                                {17, 31}, {33, 2}, {63, 17}, {100, 60}, {127, 5}, {130, 9}};

// Movies: a picture and its rows decoded in one go, of every kind of odd edge.
constexpr OddSize oddMovieSizes[] = {{1, 1},  {2, 2},   {1, 6},    {6, 1},  {3, 5},
                                     {13, 9}, {17, 31}, {100, 60}, {130, 9}};

// For {13, 9} this gives "w13h9".
std::string sizeName(const OddSize& size) {
    return "w" + std::to_string(size.width) + "h" + std::to_string(size.height);
}

// Movies in each coding: each comes to the engine's pictures by another way.
struct MovieKind {
    MovieCoding coding;
    const char* name;
};
constexpr MovieKind movieKinds[] = {{MovieCoding::rawRgb, "raw"},
                                    {MovieCoding::losslessRgb, "ffv1"},
                                    {MovieCoding::lossyYuv, "yuv"}};

// For {13, 9} in lossless coding this gives "w13h9-ffv1.avi".
std::string oddMovieName(const OddSize& size, const MovieKind& kind) {
    return sizeName(size) + "-" + kind.name + ".avi";
}

// The odd pictures come in each format in turn.
const char* const pictureFormats[] = {".bmp", ".png", ".tga"};

// The format is chosen by index % 3, the same choice oddFiles makes for the writer; index 5, {13,
// 9}, gives "w13h9.tga", the texture that texturedModel names.
std::string oddPictureName(size_t index) {
    return sizeName(oddSizes[index]) + pictureFormats[index % 3];
}

// Pictures, movies, sounds and models of odd sizes: images in each format in turn, clips
// of three pictures in each coding (those of odd widths with sound), sounds of odd
// lengths, a model textured with an odd picture and one of many vertices.
std::vector<ScratchFile> oddFiles() {
    // Forty-four files: twelve pictures, nine sizes in three codings of movie, three sounds and
    // two models.
    std::vector<ScratchFile> files;
    for (size_t k = 0; k < std::size(oddSizes); ++k) {
        const TestImage picture = gradient(oddSizes[k].width, oddSizes[k].height);
        const std::string name = oddPictureName(k);
        // The writer's choice by k % 3 must follow pictureFormats' order, or a file's bytes would
        // not match its extension.
        files.push_back({name, bytesWrittenBy(pictureFormats[k % 3], [&](const std::string& p) {
                             if (k % 3 == 0) writeBmp24(p, picture);
                             if (k % 3 == 1) writePngRgba(p, picture);
                             if (k % 3 == 2) writeTga(p, picture, true);
                         })});
    }
    for (const OddSize& size : oddMovieSizes)
        for (const MovieKind& kind : movieKinds) {
            TestMovie clip;
            clip.frames =
                plainFrames(size.width, size.height, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
            clip.coding = kind.coding;
            // Only odd widths get sound, so w2h2, w6h1, w100h60 and w130h9 are silent clips.
            if (size.width % 2) clip.sound = sineTone(1001, 2, 11025, 440, 8000);
            files.push_back(
                {oddMovieName(size, kind),
                 bytesWrittenBy(".avi", [&](const std::string& p) { writeMovie(p, clip); })});
        }
    files.push_back({"w1.wav", bytesWrittenBy(".wav", [](const std::string& p) {
                         writeWav(p, sineTone(1, 1, 22050, 440, 8000));
                     })});
    files.push_back({"w333.wav", bytesWrittenBy(".wav", [](const std::string& p) {
                         writeWav(p, sineTone(333, 2, 11025, 300, 8000));
                     })});
    files.push_back({"w777.ogg", bytesWrittenBy(".ogg", [](const std::string& p) {
                         writeOgg(p, sineTone(777, 1, 44100, 500, 8000));
                     })});
    // This name must stay equal to oddPictureName of the {13, 9} size, or the model's texture is
    // missing.
    files.push_back({"textured.e3d", texturedModel("w13h9.tga")});
    // 127 vertices, one more than a multiple of 2, as the odd sizes are.
    files.push_back({"strip.e3d", stripModel(127)});
    return files;
}

// Damaged copies: cut to three fifths, every 97th byte set to 0xff, the first 64 bytes
// zeroed. The good file is a copy: it may lie in the list that grows.
void addDamaged(std::vector<ScratchFile>& files, ScratchFile good) {
    // A file of 1000 bytes is cut to 600; an empty one stays empty.
    std::vector<uint8_t> cut(good.bytes.begin(), good.bytes.begin() + good.bytes.size() * 3 / 5);
    files.push_back({"cut-" + good.name, cut});
    std::vector<uint8_t> flipped = good.bytes;
    // The bytes at 13, 110, 207 and so on; files of 13 bytes or fewer come out unchanged.
    for (size_t at = 13; at < flipped.size(); at += 97) flipped[at] = 0xff;
    files.push_back({"flip-" + good.name, flipped});
    std::vector<uint8_t> zeroed = good.bytes;
    // Zeroes bytes 8 to 63, leaving the first eight as they were, so a header's signature can
    // survive; a file of 8 bytes or fewer is unchanged.
    for (size_t at = 8; at < zeroed.size() && at < 64; ++at) zeroed[at] = 0;
    files.push_back({"zero-" + good.name, zeroed});
}

} // namespace

// Built on first call and kept for the process. Order is good files, their damaged copies, empty
// files, then odd files; nothing removes duplicates, so names stay unique only as long as these
// generators give distinct ones.
const std::vector<ScratchFile>& scratchFiles() {
    static const std::vector<ScratchFile> files = [] {
        std::vector<ScratchFile> all = goodFiles();
        // The count is taken before copies are added, so damaged copies are never damaged again.
        const size_t good = all.size();
        for (size_t i = 0; i < good; ++i)
            if (all[i].name.find('/') == std::string::npos) addDamaged(all, all[i]);
        // Empty files of the formats whose readers must cope with no bytes at all.
        for (const char* name : {"empty.bmp", "empty.x", "empty.md2", "empty.bsp", "empty.wav",
                                 "empty.e3d", "empty.avi"})
            all.push_back({name, {}});
        for (ScratchFile& file : oddFiles()) all.push_back(std::move(file));
        return all;
    }();
    return files;
}

// Every scratch file's name, then names that differ from real ones only by case or separator,
// names of files that do not exist, folder names, the empty name and a 304-character name.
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
    // Sized on the last enumerator, Folder; the initializer's lists go in the enumerators' order.
    constexpr size_t kindCount = static_cast<size_t>(FileKind::Folder) + 1;
    // Built once, like the other lists.
    static const std::array<std::vector<std::string>, kindCount> byKind = [] {
        std::array<std::vector<std::string>, kindCount> kinds = {
            {{},
             {"image.bmp", "image.tga", "image.png", "strip.bmp", "height.bmp", "hat.bmp"},
             {"sound.wav", "sound.ogg", "w1.wav", "w333.wav", "w777.ogg"},
             // The MIDI song starts the synthesiser, a second or more under emulation: it
             // comes with the other names only.
             {"song.mod", "sound.wav", "sound.ogg"},
             {"clip.avi"},
             {"model.x", "binary.x", "figure.e3d", "keys.e3d", "hat.3ds", "textured.e3d",
              "strip.e3d"},
             {"figure.md2"},
             {"level.bsp", "rooms.bsp", "curved.bsp"},
             // Square, with a side that is a power of 2: any other image ends the program.
             {"height.bmp", "image.bmp", "image.png"},
             {".", "sub", "sub/", "./sub"}}};
        // The odd pictures and movies join the Image and Movie lists by the same name functions
        // that named their files, so every name added here exists.
        for (size_t k = 0; k < std::size(oddSizes); ++k)
            kinds[static_cast<size_t>(FileKind::Image)].push_back(oddPictureName(k));
        for (const OddSize& size : oddMovieSizes)
            for (const MovieKind& kind : movieKinds)
                kinds[static_cast<size_t>(FileKind::Movie)].push_back(oddMovieName(size, kind));
        return kinds;
    }();
    // Any is answered by the full list, never by its own slot.
    return kind == FileKind::Any ? fileNames() : byKind[static_cast<size_t>(kind)];
}
