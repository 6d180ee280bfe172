/*
 * The MD2 commands turn entity handles into MD2 models and pass the program's arguments on to
 * them.
 */
#include "scene3d/loaders/md2_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "scene3d/loaders/md2_model.h"
#include "scene3d/world/command_frame.h"

namespace {

MD2* md2Of(int handle) {
    Model* model = checkModel(entityOf(handle));
    MD2* md2 = model ? model->getMD2() : nullptr;
    // A handle of another kind raises an error only under the debug flag.
    if (debugFlag() && !md2) raiseRuntimeError("Entity is not an MD2 Model");
    return md2;
}

} // namespace

// A file that gives no frames is no model: nothing is made and no error raised.
int LoadMD2(RuntimeString* file, int parentHandle) {
    const std::string name = take(file);
    Entity* parent = parentForNewEntity(parentHandle);
    MD2* md2 = new MD2(name);
    if (!md2->loaded()) {
        delete md2;
        return 0;
    }
    return placeNewEntity(md2, parent);
}

void AnimateMD2(int md2, int mode, float speed, int firstFrame, int lastFrame, float transition) {
    // The command takes mode and speed before the frames, and the model takes the frames first.
    md2Of(md2)->animate(firstFrame, lastFrame, mode, speed, transition);
}

float MD2AnimTime(int md2) { return md2Of(md2)->getTime(); }

int MD2AnimLength(int md2) { return md2Of(md2)->frameCount(); }

// This is also true while a transition is blending toward a still frame, because that state keeps
// the transition bit.
int MD2Animating(int md2) { return md2Of(md2)->getMode() != MD2::stopped; }
