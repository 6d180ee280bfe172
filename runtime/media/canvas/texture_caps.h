#pragma once

// What the 3D device accepts as texture sizes. The 3D device fills one when it opens;
// 0 in a limit means the device states none.
struct TextureCaps {
    bool squareOnly = false;
    int maxAspectRatio = 0;
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};
