#include "scene3d/animation/animation_commands.h"

#include "core/boundary/command_arguments.h"
#include "core/boundary/ex.h"
#include "scene3d/animation/animator.h"
#include "scene3d/entities/scene_object.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/model_loading.h"
#include "scene3d/meshes/mesh.h"
#include "scene3d/world/command_frame.h"

namespace {

SceneObject* objectOf(int handle) { return checkObject(entityOf(handle)); }

Animator* animatorOf(int handle) { return objectOf(handle)->getAnimator(); }

// Playing needs sequences: these two end the program, debugger or not, on an entity that
// has none. The two messages differ, and programs may match either.
Animator* requiredAnimator(int handle, const char* message) {
    Animator* animator = animatorOf(handle);
    if (!animator) raiseRuntimeError(message);
    return animator;
}

int lastSequence(const Animator& animator) { return animator.getSequenceCount() - 1; }

} // namespace

void Animate(int entity, int mode, float speed, int sequence, float transition) {
    requiredAnimator(entity, "Entity has no animation")->animate(mode, speed, sequence, transition);
}

void SetAnimTime(int entity, float time, int anim_seq) {
    requiredAnimator(entity, "Entity has not animation")->setTime(time, anim_seq);
}

void SetAnimKey(int entity, int frame, int pos_key, int rot_key, int scale_key) {
    SceneObject* object = objectOf(entity);
    Animation& keys = object->getKeys();
    if (pos_key) keys.setPositionKey(frame, object->getLocalPosition());
    if (rot_key) keys.setRotationKey(frame, object->getLocalRotation());
    if (scale_key) keys.setScaleKey(frame, object->getLocalScale());
}

int AddAnimSeq(int entity, int length) {
    SceneObject* object = objectOf(entity);
    if (Animator* animator = object->getAnimator()) {
        animator->addSequence(length);
        return lastSequence(*animator);
    }
    object->setAnimator(new Animator(object, length));
    return 0;
}

// A missing sequence or an empty frame range makes nothing: -1, as for an entity
// without sequences, rather than keys read from nowhere or a sequence of no length.
int ExtractAnimSeq(int entity, int first_frame, int last_frame, int anim_seq) {
    Animator* animator = animatorOf(entity);
    if (!animator || last_frame <= first_frame) return -1;
    if (!animator->extractSequence(first_frame, last_frame, anim_seq)) return -1;
    return lastSequence(*animator);
}

// Files of sequences are read by the model loader; until it reads one, every load fails
// and the entity keeps the sequences it has.
// A file that cannot be loaded adds no sequence and gives 0, not the last sequence.
int LoadAnimSeq(int entity, RuntimeString* file) {
    const std::string name = take(file);
    Animator* animator = animatorOf(entity);
    if (!animator) return -1;
    Mesh* loaded = loadModelFile(name, loadAnimationOnly);
    if (!loaded) return 0;
    if (const Animator* sequences = loaded->getAnimator()) animator->loadSequence(*sequences);
    delete loaded;
    return lastSequence(*animator);
}

int AnimSeq(int entity) {
    const Animator* animator = animatorOf(entity);
    return animator ? animator->getSequence() : -1;
}

float AnimTime(int entity) {
    const Animator* animator = animatorOf(entity);
    return animator ? animator->getTime() : -1;
}

int AnimLength(int entity) {
    const Animator* animator = animatorOf(entity);
    return animator ? animator->getLength() : -1;
}

int Animating(int entity) {
    const Animator* animator = animatorOf(entity);
    return animator && animator->getMode() != Animator::stopped;
}
