#include "ember_commands.h"

/* Writes three lines to a file that it leaves open (lines.txt), takes the caption
   "Display Loss Test" once they are written, then runs until its display goes away, as
   its command line says: "frames" flips 2D frames, "3d" renders 3D ones, "waitkey" waits
   for a key, "prompt" flips frames with a close prompt. */
void __MAIN(void) {
    const int file = WriteFile(_ebStrConst("lines.txt"));
    WriteLine(file, _ebStrConst("first"));
    WriteLine(file, _ebStrConst("second"));
    WriteLine(file, _ebStrConst("third"));
    const int mode = Asc(CommandLine());
    if (mode == '3') {
        Graphics3D(160, 120, 0, 2);
        CreateCamera(0);
        CreateCube(0);
    } else {
        Graphics(160, 120, 0, 2);
    }
    AppTitle(_ebStrConst("Display Loss Test"), _ebStrConst(mode == 'p' ? "Really end?" : ""));
    if (mode == 'w') WaitKey();
    for (;;) {
        if (mode == '3') RenderWorld(1.0f);
        Flip(1);
    }
}
