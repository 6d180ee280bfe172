/*
 * Drives the audio module's 3D listener from a Listener entity. The options are set once at
 * construction, the listener is placed on each update, and it is reset at destruction. Every call
 * is skipped while gx_audio is null.
 */
#include "scene3d/render/listener.h"

#include "media/audio/audio_module.h"
#include "media/audio/gx_audio.h"

namespace {

void placeListener(const Vector& position, const Vector& velocity, const Vector& forward,
                   const Vector& up) {
    const float where[3] = {position.x, position.y, position.z};
    const float moving[3] = {velocity.x, velocity.y, velocity.z};
    const float facing[3] = {forward.x, forward.y, forward.z};
    const float above[3] = {up.x, up.y, up.z};
    gxAudio::set3dListener(where, moving, facing, above);
}

} // namespace

Listener::Listener(float rolloff, float doppler, float distance) {
    if (!gx_audio) return;
    gxAudio::set3dOptions(rolloff, doppler, distance);
    update();
}

Listener::~Listener() {
    // The reset happens on destruction, so a listener destroyed after another has been placed
    // moves the audio listener back to the origin.
    if (gx_audio) placeListener({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0});
}

void Listener::update() {
    if (!gx_audio) return;
    const Transform& tform = getWorldTform();
    // Forward and up are normalised, so scale in the Transform does not change the vectors passed
    // to the audio module.
    placeListener(tform.position, getVelocity(), tform.matrix.k.normalized(),
                  tform.matrix.j.normalized());
}
