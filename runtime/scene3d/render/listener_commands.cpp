/*
 * Script commands that create the listener and play a sound from an entity's position, returning a
 * handle to the audio channel.
 */
#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/render/listener.h"
#include "scene3d/render/render_commands.h"
#include "scene3d/render/sound_emitter.h"
#include "scene3d/world/command_frame.h"

class gxSound;

int CreateListener(int parentHandle, float rolloff, float doppler, float distance) {
    Entity* parent = parentForNewEntity(parentHandle);
    // Only the debug build refuses a second listener; otherwise listenerEntity is simply
    // overwritten with the new one.
    if (debugFlag() && listenerEntity) raiseRuntimeError("Listener already created");
    Listener* listener = new Listener(rolloff, doppler, distance);
    // EmitSound's debug check depends on this being set.
    listenerEntity = listener;
    return placeNewEntity(listener, parent);
}

// A null sound plays nothing and gives 0.
int EmitSound(int soundHandle, int entityHandle) {
    SceneObject* object = checkObject(entityOf(entityHandle));
    if (debugFlag() && !listenerEntity) raiseRuntimeError("No Listener created");
    gxSound* sound = objectOfHandle<gxSound>(soundHandle);
    if (!sound) return 0;
    SoundEmitter emitter(sound);
    return handleOf(SoundEmitter::channelOf(object->emitSound(&emitter)));
}
