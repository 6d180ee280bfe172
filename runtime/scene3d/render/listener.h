#pragma once

#include "scene3d/entities/scene_object.h"

// Where the 3D sound is heard from. Without an audio object it calls nothing.
class Listener : public SceneObject {
public:
    // Sets the sound options once and places the sound kit's listener here.
    Listener(float rolloff, float doppler, float distance);
    // A copy leaves the sound options as they are.
    Listener(const Listener& source) = default;
    // Puts the sound kit's listener back at the origin, facing +z with +y up.
    ~Listener() override;

    Listener* getListener() override { return this; }
    SceneObject* clone() override { return new Listener(*this); }

    // Places the sound kit's listener at the world Transform (not the tweened one), facing
    // its z axis with its y axis up, moving at the velocity of the last world update.
    void update();
};
