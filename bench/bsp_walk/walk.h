/* The walk that both sides of the BSP walk benchmark make: a 320 x 240 view moving along
   the level's row of rooms (z from 10 to 16374 here, x from 10 to 16374 in the file), one
   step a frame, looking down the row; a 90-degree wide view from 1 to 20000. */
#pragma once

enum { walkWidth = 320, walkHeight = 240, walkRooms = 64, walkFaces = 20000, walkVisRange = 2 };

static inline float walkPosition(int frame, int frames) {
    return 10 + (float)frame * (walkRooms * 256 - 20) / frames;
}
