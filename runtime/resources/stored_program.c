/* The program the engine carries: a small model viewer. It shows the animated figure "6"
   turning on a textured ground, with a hat and a pair of glasses kept on its "hat_bone";
   keys 1 and 2 show or hide them, Escape ends. It is laid out as compiled code is:
   __MAIN keeps the callee-saved registers, gives the program's globals a frame, resets
   the Data cursor, binds the user libraries and runs the body; the body reports every
   statement to the statement hook first. */
#include "ember_commands.h"

/* Tells the statement hook where the statement that follows lies: its line and the column
   where it starts. An expression, so that a loop or If can report itself before it tests
   its condition. */
#define AT(column) _ebDebugStmt((__LINE__ << 16) | (column), __FILE__)
/* Runs one statement after reporting it. */
#define STATEMENT(column, ...)                                                                     \
    do {                                                                                           \
        AT(column);                                                                                \
        __VA_ARGS__;                                                                               \
    } while (0)
#define TEXT(text) _ebStrConst(text)

enum { escapeKey = 1, key1 = 2, key2 = 3 };

/* The program has no Data statements and no user libraries: each table holds only its
   end mark. */
struct DataEntry {
    int kind;
    int value;
};
const struct DataEntry __DATA[] = {{0, 0}};
const char __LIBS[] = {0};

/* The program's globals, in the frame that __MAIN gives them. */
struct Globals {
    int camera, light, plane, model, body, bone, hat, glasses, hatShown, glassesShown;
};
enum { globalsRoom = 48 };
_Static_assert(sizeof(struct Globals) <= globalsRoom, "the frame of __MAIN holds the globals");

static void __attribute__((used)) body(struct Globals* g) {
    _ebDebugEnter(g, 0, "Main");
    STATEMENT(5, Graphics3D(800, 600, 0, 0));
    STATEMENT(5, SetBuffer(BackBuffer()));
    STATEMENT(5, HidePointer());

    STATEMENT(5, g->camera = CreateCamera(0));
    STATEMENT(5, RotateEntity(g->camera, 55, 0, 0, 0));
    STATEMENT(5, CameraRange(g->camera, 0.1f, 1000));
    STATEMENT(5, CameraZoom(g->camera, 2));
    STATEMENT(5, PositionEntity(g->camera, 0, 10, -8, 0));

    STATEMENT(5, g->light = CreateLight(1, 0));
    STATEMENT(5, RotateEntity(g->light, 35, -35, 0, 0));
    STATEMENT(5, AmbientLight(100, 100, 100));

    STATEMENT(5, g->plane = CreatePlane(1, 0));
    STATEMENT(5, EntityTexture(g->plane, LoadTexture(TEXT("1"), 1), 0, 0));

    /* The figure is shipped under a bare name, and the loader tells formats by their
       extension: it is read from a copy that has one. */
    STATEMENT(5, CopyFile(TEXT("6"), TEXT("6.e3d")));
    STATEMENT(5, g->model = LoadAnimMesh(TEXT("6.e3d"), 0));
    STATEMENT(5, DeleteFile(TEXT("6.e3d")));
    STATEMENT(5, ScaleEntity(g->model, 0.04f, 0.04f, 0.04f, 0));
    STATEMENT(5, g->body = GetChild(g->model, 3));
    STATEMENT(5, EntityTexture(g->body, LoadTexture(TEXT("3"), 1), 0, 0));
    STATEMENT(5, ExtractAnimSeq(g->body, 41, 160, 0));
    STATEMENT(5, Animate(g->body, 1, 0.2f, 1, 0.5f));

    STATEMENT(5, g->hat = LoadMesh(TEXT("hat.3ds"), 0));
    STATEMENT(5, EntityTexture(g->hat, LoadTexture(TEXT("hat.bmp"), 1), 0, 0));
    STATEMENT(5, ScaleEntity(g->hat, 0.04f, 0.04f, 0.04f, 0));
    STATEMENT(5, g->glasses = LoadMesh(TEXT("glasses.3ds"), 0));
    STATEMENT(5, EntityTexture(g->glasses, LoadTexture(TEXT("glasses.bmp"), 1), 0, 0));
    STATEMENT(5, ScaleEntity(g->glasses, 0.04f, 0.04f, 0.04f, 0));
    STATEMENT(5, g->hatShown = 1);
    STATEMENT(5, g->glassesShown = 1);

    while (AT(5), !KeyHit(escapeKey)) {
        STATEMENT(9, TurnEntity(g->model, 0, 1, 0, 0));
        STATEMENT(9, g->bone = FindChild(g->model, TEXT("hat_bone")));
        STATEMENT(9, PositionEntity(g->hat, EntityX(g->bone, 1), EntityY(g->bone, 1),
                                    EntityZ(g->bone, 1), 0));
        STATEMENT(9, RotateEntity(g->hat, EntityPitch(g->bone, 1), EntityYaw(g->bone, 1),
                                  EntityRoll(g->bone, 1), 0));
        STATEMENT(9, PositionEntity(g->glasses, EntityX(g->bone, 1), EntityY(g->bone, 1),
                                    EntityZ(g->bone, 1), 0));
        STATEMENT(9, RotateEntity(g->glasses, EntityPitch(g->bone, 1), EntityYaw(g->bone, 1),
                                  EntityRoll(g->bone, 1), 0));
        STATEMENT(9, UpdateWorld(1));
        STATEMENT(9, RenderWorld(0));
        STATEMENT(9, Text(0, 0, TEXT("Press '1 Or '2' To Toggle Accessories"), 0, 0));
        STATEMENT(9, Flip(1));
        if (AT(9), KeyHit(key1)) {
            STATEMENT(13, g->hatShown = !g->hatShown);
            if (AT(13), g->hatShown) {
                STATEMENT(17, ShowEntity(g->hat));
            } else {
                STATEMENT(17, HideEntity(g->hat));
            }
            STATEMENT(13, Delay(300));
        }
        if (AT(9), KeyHit(key2)) {
            STATEMENT(13, g->glassesShown = !g->glassesShown);
            if (AT(13), g->glassesShown) {
                STATEMENT(17, ShowEntity(g->glasses));
            } else {
                STATEMENT(17, HideEntity(g->glasses));
            }
            STATEMENT(13, Delay(300));
        }
    }
    STATEMENT(5, End());
}

/* Entered at the module's first byte. Registers are saved and the frame is laid out by
   hand, as compiled code does it, so that the body finds its globals at a fixed place. */
__asm__(".section .text.__MAIN,\"ax\",@progbits\n"
        ".globl __MAIN\n"
        "__MAIN:\n"
        "    push %ebp\n"
        "    mov %esp, %ebp\n"
        "    push %ebx\n"
        "    push %esi\n"
        "    push %edi\n"
        "    sub $48, %esp\n" /* globalsRoom */
        "    push $__DATA\n"
        "    call __ebRestore\n"
        "    push $__LIBS\n"
        "    call __ebLoadLibs\n"
        "    push %esp\n"
        "    call body\n"
        "    add $4, %esp\n"
        "    call __ebDebugLeave\n"
        "    lea -12(%ebp), %esp\n"
        "    pop %edi\n"
        "    pop %esi\n"
        "    pop %ebx\n"
        "    pop %ebp\n"
        "    ret\n"
        ".previous\n");
