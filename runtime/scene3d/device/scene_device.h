#pragma once

// Hands the 3D device down to the graphics object: from then on gxGraphics::createScene
// opens a GL device on the back canvas and makes the scene over it, and createMesh makes
// meshes that the device draws.
void installSceneDevice();
