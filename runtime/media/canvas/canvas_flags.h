#pragma once

// The canvas flag word, shared with the 3D engine's textures.
enum CanvasFlags : int {
    canvasColor = 0x1,
    canvasAlpha = 0x2,
    canvasMasked = 0x4,
    canvasMipmapped = 0x8,
    canvasClampU = 0x10,
    canvasClampV = 0x20,
    canvasSphereMap = 0x40,
    canvasCubeMap = 0x80,
    canvasVideoMemory = 0x100,
    canvasSecondFormat = 0x200,
    canvasTexture = 0x10000,
    canvasSystemMemory = 0x20000,
    canvasSystemArgb = 0x40000,
};
