/* The peers of engine.c, the same flight (flight.h) twice:
   - the full grid of the height map (1025 x 1025 vertices with the wrapped row and
     column, 2,097,152 triangles) drawn straight with OpenGL on Mesa's off-screen context,
     vertices and indices in buffer objects, glFinish at the end of every frame, as a
     program without level of detail would draw it;
   - Irrlicht 1.8's terrain scene node (patches of 17 x 17, five levels of detail) on the
     same height map, drawn by its own software renderer (Burning's Video) on its console
     device, which needs no window. The console device would present each frame as text
     on the standard output, so the frame is drawn (beginScene, drawAll) but not
     presented; the GL side does not present either.
   The rows whose names say "triangles" carry the mean triangles a frame in place of
   milliseconds. */
#define GL_GLEXT_PROTOTYPES
#include "bench_hosted.h"
#include "flight.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
#include <irrlicht.h>

#include <cmath>
#include <vector>

namespace {

const int gridSide = flightSize + 1;
const float pitchRadians = flightPitch * 3.14159265f / 180;

void fail(const char* what) {
    fprintf(stderr, "peer: %s\n", what);
    exit(1);
}

int wrappedHeightByte(int x, int z) { return flightHeightByte(x % flightSize, z % flightSize); }

void flyOverTheGrid() {
    static uint32_t pixels[flightWidth * flightHeight];
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, NULL);
    if (!context ||
        !OSMesaMakeCurrent(context, pixels, GL_UNSIGNED_BYTE, flightWidth, flightHeight))
        fail("no GL context");

    // GL looks along -z where the engine looks along +z: the grid's z is mirrored.
    std::vector<float> vertices;
    vertices.reserve(3 * gridSide * gridSide);
    for (int z = 0; z < gridSide; ++z)
        for (int x = 0; x < gridSide; ++x) {
            vertices.push_back(float(x));
            vertices.push_back(wrappedHeightByte(x, z) / 255.0f * flightHeightScale);
            vertices.push_back(-float(z));
        }
    std::vector<GLuint> indices;
    indices.reserve(6 * flightSize * flightSize);
    for (int z = 0; z < flightSize; ++z)
        for (int x = 0; x < flightSize; ++x) {
            const GLuint a = z * gridSide + x, b = a + 1, c = a + gridSide, d = c + 1;
            const GLuint quad[6] = {a, b, c, b, d, c};
            indices.insert(indices.end(), quad, quad + 6);
        }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                 GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, (void*)0);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glColor3f(1, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glFrustum(-flightNear, flightNear, -0.75f * flightNear, 0.75f * flightNear, flightNear,
              flightFar);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, flightWidth, flightHeight);
    glClearColor(0, 0, 0, 1);

    const int frames = benchCount(flightFrames);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glRotatef(flightPitch, 1, 0, 0);
        glTranslatef(-flightX(frame), -flightAltitude, flightZ(frame));
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, (void*)0);
        glFinish();
    }
    benchRow("Terrain flight 1024 vs GL full grid", frames, benchNow() - start);
    benchRow("  triangles a frame (not ms) vs GL grid", frames,
             double(2 * flightSize * flightSize));
    glDeleteBuffers(2, buffers);
    OSMesaDestroyContext(context);
}

void flyWithIrrlicht() {
    using namespace irr;
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = video::EDT_BURNINGSVIDEO;
    parameters.DeviceType = EIDT_CONSOLE;
    parameters.WindowSize = core::dimension2d<u32>(flightWidth, flightHeight);
    parameters.LoggingLevel = ELL_NONE;
    IrrlichtDevice* device = createDeviceEx(parameters);
    if (!device) fail("no Irrlicht device");
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* scene = device->getSceneManager();

    // The node reads vertex x from image column size - 1 - x: the map goes in mirrored so
    // that both sides fly over the same ground.
    video::IImage* map =
        driver->createImage(video::ECF_R8G8B8, core::dimension2d<u32>(gridSide, gridSide));
    for (int z = 0; z < gridSide; ++z)
        for (int x = 0; x < gridSide; ++x) {
            const u32 h = wrappedHeightByte(x, z);
            map->setPixel(flightSize - x, z, video::SColor(255, h, h, h));
        }
    std::vector<char> file(4 * gridSide * gridSide);
    io::IWriteFile* writer =
        device->getFileSystem()->createMemoryWriteFile(file.data(), file.size(), "map.bmp");
    if (!writer || !driver->writeImageToFile(map, writer)) fail("cannot write the height map");
    const long length = writer->getPos();
    writer->drop();
    map->drop();
    io::IReadFile* reader =
        device->getFileSystem()->createMemoryReadFile(file.data(), length, "map.bmp", false);
    scene::ITerrainSceneNode* terrain = scene->addTerrainSceneNode(
        reader, 0, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
        core::vector3df(1, flightHeightScale / 255, 1));
    reader->drop();
    if (!terrain) fail("no terrain node");
    terrain->setMaterialFlag(video::EMF_LIGHTING, false);

    scene::ICameraSceneNode* camera = scene->addCameraSceneNode();
    camera->setFOV(2 * std::atan(0.75f));
    camera->setAspectRatio(float(flightWidth) / flightHeight);
    camera->setNearValue(flightNear);
    camera->setFarValue(flightFar);
    const core::vector3df ahead(0, -std::sin(pitchRadians), std::cos(pitchRadians));

    const int frames = benchCount(flightFrames);
    double triangles = 0;
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        const core::vector3df eye(flightX(frame), flightAltitude, flightZ(frame));
        camera->setPosition(eye);
        camera->setTarget(eye + ahead);
        driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
        scene->drawAll();
        triangles += terrain->getIndexCount() / 3;
    }
    benchRow("Terrain flight 1024 vs Irrlicht node", frames, benchNow() - start);
    benchRow("  triangles a frame (not ms) vs Irrlicht", frames, triangles / frames);
    device->drop();
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    flyOverTheGrid();
    flyWithIrrlicht();
    benchEnd();
    return 0;
}
