#pragma once

#include "scene3d/geometry/transform.h"
#include "scene3d/render/frustum.h"

// What a model is given to queue its batches for one camera pass.
struct RenderContext {
    Transform camera;      // the camera's render Transform, reflected in a mirror pass
    Frustum worldFrustum;  // the camera's volume carried into the world by that Transform
    Frustum cameraFrustum; // the same volume in camera space
    bool mirrored = false; // a mirror pass: triangles are wound the other way round
};
