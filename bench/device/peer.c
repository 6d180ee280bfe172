/* The peer of engine.cpp: the same sphere, texture and light drawn straight with OpenGL on
   the same kind of context (Mesa's off-screen one, 32-bit BGRA into memory, 24-bit depth),
   the way a GL program draws static geometry: vertices and indices in buffer objects,
   mipmaps made by GL, one directional light, glFinish at the end of every frame. */
#define GL_GLEXT_PROTOTYPES
#include "bench_hosted.h"
#include "scene.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>

static void fail(const char* what) {
    fprintf(stderr, "peer: %s\n", what);
    exit(1);
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    static uint32_t pixels[benchWidth * benchHeight];
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_BGRA, 24, 0, 0, NULL);
    if (!context || !OSMesaMakeCurrent(context, pixels, GL_UNSIGNED_BYTE, benchWidth, benchHeight))
        fail("no GL context");
    /* Y_UP set to 0 stores row 0 of pixels as the top of the image. */
    OSMesaPixelStore(OSMESA_Y_UP, 0);

    /* 51 x 101 = 5151 vertices, below 65536, so 16-bit indices reach them all; 10,000 triangles
       give 30,000 indices. */
    static BenchVertex vertices[benchVertices];
    static uint16_t indices[benchTriangles * 3];
    benchSphere(vertices, indices);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    /* Offsets follow BenchVertex: the position at 0, the normal after three floats at 12, and u0
       at 28, after three more floats and the 4-byte colour. The tiled coordinates u * 4 and v * 2
       are used, so the check repeats 4 times around and twice down. */
    glVertexPointer(3, GL_FLOAT, sizeof(BenchVertex), (void*)0);
    glNormalPointer(GL_FLOAT, sizeof(BenchVertex), (void*)12);
    glTexCoordPointer(2, GL_FLOAT, sizeof(BenchVertex), (void*)28);

    static uint32_t texels[benchTextureSize * benchTextureSize];
    for (int y = 0; y < benchTextureSize; ++y)
        for (int x = 0; x < benchTextureSize; ++x)
            texels[y * benchTextureSize + x] = benchTexel(x, y);
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    /* On a little-endian machine each ARGB texel lies in memory as B, G, R, A, which GL_BGRA
       reads; GL_RGB8 drops the alpha. */
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, benchTextureSize, benchTextureSize, 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, texels);
    /* glGenerateMipmap after the upload builds the levels that GL_LINEAR_MIPMAP_LINEAR needs. */
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glEnable(GL_TEXTURE_2D);

    glEnable(GL_DEPTH_TEST);
    /* Culling keeps counter-clockwise faces, which scene.h makes the sphere's outside in this
       space. */
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    /* The 0.2 ambient matches the engine's setAmbient; the white material leaves the texture and
       the light to set the colour. */
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1}, white[4] = {1, 1, 1, 1};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);

    const float nearZ = 0.1f, farZ = 100;
    const float viewHeight = 2 * nearZ * tanf(3.14159265f / 6);
    const float viewWidth = viewHeight * benchWidth / benchHeight;
    glMatrixMode(GL_PROJECTION);
    /* The same 0.154 x 0.1155 near plane as engine.cpp: a 60-degree vertical view. */
    glFrustum(-viewWidth / 2, viewWidth / 2, -viewHeight / 2, viewHeight / 2, nearZ, farZ);
    glMatrixMode(GL_MODELVIEW);
    glViewport(0, 0, benchWidth, benchHeight);
    glClearColor(0.1f, 0.1f, 0.2f, 1);

    const int frames = benchCount(200);
    const double start = benchNow();
    for (int frame = 0; frame < frames; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        /* The engine's light points along (0.5, -0.5, 0.7071); GL wants the direction towards the
           light, (-0.5, 0.5, -0.7071), and z changes sign for GL's right-handed space, giving
           (-0.5, 0.5, 0.7071); w = 0 makes the light directional. */
        const GLfloat towardsLight[4] = {-0.5f, 0.5f, 0.7071f, 0};
        /* Set after glLoadIdentity and before the model transforms, so GL fixes it in eye space
           and it does not turn with the sphere. */
        glLightfv(GL_LIGHT0, GL_POSITION, towardsLight);
        /* -3 along z puts the sphere 3 units in front of a camera looking down -z. */
        glTranslatef(0, 0, -3);
        /* glRotatef takes degrees: at 57.29578 degrees per radian, benchTurn's 0.02 radians a
           frame become about 1.146 degrees. */
        glRotatef(benchTurn(frame) * 57.29578f, 0, 1, 0);
        glDrawElements(GL_TRIANGLES, benchTriangles * 3, GL_UNSIGNED_SHORT, (void*)0);
        /* glFinish makes each timed frame include the end of its drawing. */
        glFinish();
    }
    benchRow("Lit textured sphere 10000 tris 800x600", frames, benchNow() - start);
    OSMesaDestroyContext(context);
    benchEnd();
    return 0;
}
