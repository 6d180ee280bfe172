#include "ember_commands.h"

/* Shows a known picture in three modes, one after the other: a 160 x 120 window of four
   quadrants (red, green, white, blue) with a mid grey rectangle of a quarter of the size in
   their middle, a 160 x 120 3D window of a full-bright red cube on
   green, and a 640 x 480 24-bit full screen of the quadrants. It opens the first at once
   and each of the others once the file of its name ("3d", "full") exists in the current
   folder. After each mode's first frame the caption names the mode, GraphicsDepth and
   Windowed3D: "2d depth 32 windowed3d 1". Then it runs until it is ended. */

static void quadrants(int width, int height) {
    SetBuffer(BackBuffer());
    ClsColor(0, 0, 255);
    Cls();
    Color(255, 0, 0);
    Rect(0, 0, width / 2, height / 2, 1);
    Color(0, 255, 0);
    Rect(width / 2, 0, width / 2, height / 2, 1);
    Color(255, 255, 255);
    Rect(0, height / 2, width / 2, height / 2, 1);
    Color(128, 128, 128);
    Rect(width * 3 / 8, height * 3 / 8, width / 4, height / 4, 1);
    Flip(0);
}

static void cube(void) {
    const int camera = CreateCamera(0);
    const int box = CreateCube(0);
    CameraClsColor(camera, 0, 255, 0);
    EntityColor(box, 255, 0, 0);
    EntityFX(box, 1);
    PositionEntity(box, 0, 0, 5, 0);
    RenderWorld(1);
    Flip(0);
}

static void report(const char* mode) {
    struct RuntimeString* text = _ebStrConst(mode);
    text = _ebStrConcat(text, _ebStrConst(" depth "));
    text = _ebStrConcat(text, _ebStrFromInt(GraphicsDepth()));
    text = _ebStrConcat(text, _ebStrConst(" windowed3d "));
    text = _ebStrConcat(text, _ebStrFromInt(Windowed3D()));
    AppTitle(text, _ebStrConst(""));
}

static void awaitFile(const char* name) {
    while (FileType(_ebStrConst(name)) != 1) Delay(20);
}

void __MAIN(void) {
    Graphics(160, 120, 0, 2);
    quadrants(160, 120);
    report("2d");
    awaitFile("3d");
    Graphics3D(160, 120, 0, 2);
    cube();
    report("3d");
    awaitFile("full");
    Graphics(640, 480, 24, 1);
    quadrants(640, 480);
    report("full");
    for (;;) Delay(1000);
}
