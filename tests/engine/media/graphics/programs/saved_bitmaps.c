/* Draws a 5 x 3 picture on an image at 32 and at 16 bits and saves it as bitmap files,
   once through SaveBuffer and once through SaveImage, each result logged. */
#include "program_log.h"

static int drawnImage(void) {
    const int image = CreateImage(5, 3, 1);
    SetBuffer(ImageBuffer(image, 0));
    ClsColor(0, 0, 255);
    Cls();
    Color(255, 0, 0);
    Plot(0, 0);
    Color(0, 255, 0);
    Rect(1, 1, 3, 1, 1);
    Color(255, 255, 255);
    Plot(4, 2);
    return image;
}

void __MAIN(void) {
    int image;
    Graphics(640, 480, 32, 1);
    image = drawnImage();
    logValue("buffer saved", SaveBuffer(ImageBuffer(image, 0), _ebStrConst("sub\\Drawn.bmp")));
    logValue("image saved", SaveImage(image, _ebStrConst("SUB/frame.bmp"), 0));
    logValue("nowhere", SaveBuffer(FrontBuffer(), _ebStrConst("missing/none.bmp")));
    Graphics(640, 480, 16, 1);
    image = drawnImage();
    logValue("16 bits saved", SaveImage(image, _ebStrConst("sub/drawn16.bmp"), 0));
}
