/* The stored model viewer's scene and frame, timed: the same set-up and the same frame as
   runtime/resources/stored_program.c (turn the figure, put the accessories on hat_bone,
   update and render the world, write the prompt, flip), each statement reported to the
   statement hook as the viewer does, at 800 x 600. The viewer's files lie beside this
   program. */
#include "../common/bench_program.h"

#define TEXT(text) _ebStrConst(text)
/* The viewer is compiled with a call of the statement hook before every statement. */
#define STATEMENT(...)                                                                             \
    do {                                                                                           \
        _ebDebugStmt(__LINE__ << 16 | 5, __FILE__);                                                \
        __VA_ARGS__;                                                                               \
    } while (0)

void __MAIN(void) {
    benchStart();
    ChangeDir(SystemProperty(TEXT("appdir")));
    Graphics3D(800, 600, 0, 0);
    SetBuffer(BackBuffer());
    HidePointer();
    const int camera = CreateCamera(0);
    RotateEntity(camera, 55, 0, 0, 0);
    CameraRange(camera, 0.1f, 1000);
    CameraZoom(camera, 2);
    PositionEntity(camera, 0, 10, -8, 0);
    const int light = CreateLight(1, 0);
    RotateEntity(light, 35, -35, 0, 0);
    AmbientLight(100, 100, 100);
    const int plane = CreatePlane(1, 0);
    EntityTexture(plane, LoadTexture(TEXT("1"), 1), 0, 0);
    CopyFile(TEXT("6"), TEXT("6.e3d"));
    const int model = LoadAnimMesh(TEXT("6.e3d"), 0);
    DeleteFile(TEXT("6.e3d"));
    if (!model) RuntimeError(TEXT("the figure did not load"));
    ScaleEntity(model, 0.04f, 0.04f, 0.04f, 0);
    const int body = GetChild(model, 3);
    EntityTexture(body, LoadTexture(TEXT("3"), 1), 0, 0);
    ExtractAnimSeq(body, 41, 160, 0);
    Animate(body, 1, 0.2f, 1, 0.5f);
    const int hat = LoadMesh(TEXT("hat.3ds"), 0);
    const int glasses = LoadMesh(TEXT("glasses.3ds"), 0);
    if (!hat || !glasses) RuntimeError(TEXT("an accessory did not load"));
    EntityTexture(hat, LoadTexture(TEXT("hat.bmp"), 1), 0, 0);
    ScaleEntity(hat, 0.04f, 0.04f, 0.04f, 0);
    EntityTexture(glasses, LoadTexture(TEXT("glasses.bmp"), 1), 0, 0);
    ScaleEntity(glasses, 0.04f, 0.04f, 0.04f, 0);

    const int frames = benchCount(300);
    benchBegin();
    for (int frame = 0; frame < frames; ++frame) {
        int bone;
        STATEMENT(KeyHit(1));
        STATEMENT(TurnEntity(model, 0, 1, 0, 0));
        STATEMENT(bone = FindChild(model, TEXT("hat_bone")));
        STATEMENT(PositionEntity(hat, EntityX(bone, 1), EntityY(bone, 1), EntityZ(bone, 1), 0));
        STATEMENT(
            RotateEntity(hat, EntityPitch(bone, 1), EntityYaw(bone, 1), EntityRoll(bone, 1), 0));
        STATEMENT(PositionEntity(glasses, EntityX(bone, 1), EntityY(bone, 1), EntityZ(bone, 1), 0));
        STATEMENT(RotateEntity(glasses, EntityPitch(bone, 1), EntityYaw(bone, 1),
                               EntityRoll(bone, 1), 0));
        STATEMENT(UpdateWorld(1));
        STATEMENT(RenderWorld(0));
        STATEMENT(Text(0, 0, TEXT("Press '1 Or '2' To Toggle Accessories"), 0, 0));
        STATEMENT(Flip(0));
        STATEMENT(KeyHit(2));
        STATEMENT(KeyHit(3));
    }
    benchRow("Model viewer frame 800x600", frames, MilliSecs() - benchStartTime);
    benchEnd();
}
