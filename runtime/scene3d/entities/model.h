#pragma once

#include "scene3d/entities/scene_object.h"

class BSP;
class MD2;
class Mesh;
class Plane;
class Sprite;
class Terrain;

// The base of every drawable entity. Which kind of model it is, is found only through
// the casts below, as an entity's kind is through Entity's. A model copies as a plain
// SceneObject unless its class has a clone of its own.
class Model : public SceneObject {
public:
    Model() = default;
    Model(const Model& source) = default;

    Model* getModel() override { return this; }
    virtual Sprite* getSprite() { return nullptr; }
    virtual Terrain* getTerrain() { return nullptr; }
    virtual Plane* getPlane() { return nullptr; }
    virtual Mesh* getMesh() { return nullptr; }
    virtual MD2* getMD2() { return nullptr; }
    virtual BSP* getBSP() { return nullptr; }
};
