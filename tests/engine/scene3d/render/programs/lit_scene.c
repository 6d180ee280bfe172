#include "ember_commands.h"

/* Draws a lit ball, a sprite loaded from a picture that the program saves first, and a
   tinted sprite, on a blue background, and saves the back buffer as lit_scene.bmp in the
   current folder. A failed save ends the program with a runtime error. */

static void savePicture(void) {
    const int image = CreateImage(8, 8, 1);
    SetBuffer(ImageBuffer(image, 0));
    ClsColor(0, 255, 0);
    Cls();
    if (!SaveBuffer(ImageBuffer(image, 0), _ebStrConst("puff.bmp")))
        RuntimeError(_ebStrConst("picture not saved"));
    FreeImage(image);
    SetBuffer(BackBuffer());
}

void __MAIN(void) {
    int camera, light, ball, puff, spark;
    Graphics3D(160, 120, 0, 2);
    savePicture();
    AmbientLight(0, 0, 0);

    camera = CreateCamera(0);
    CameraClsColor(camera, 0, 0, 255);

    /* Shining along +x: the ball's left side is lit, its right side dark. */
    light = CreateLight(1, 0);
    TurnEntity(light, 0, -90, 0, 0);

    ball = CreateSphere(24, 0);
    ScaleEntity(ball, 1.5f, 1.5f, 1.5f, 0);
    PositionEntity(ball, 0, 0, 8, 0);

    /* Opaque: the picture has no masked colour. */
    puff = LoadSprite(_ebStrConst("puff.bmp"), 1 + 4, 0);
    if (!puff) RuntimeError(_ebStrConst("sprite not loaded"));
    ScaleSprite(puff, 1.5f, 1.5f);
    PositionEntity(puff, 3.5f, 0, 8, 0);

    spark = CreateSprite(0);
    EntityColor(spark, 255, 255, 0);
    ScaleSprite(spark, 0.75f, 0.75f);
    PositionEntity(spark, -3.5f, 0, 8, 0);

    RenderWorld(1);
    if (!SaveBuffer(BackBuffer(), _ebStrConst("lit_scene.bmp")))
        RuntimeError(_ebStrConst("scene not saved"));
}
