#pragma once

class Brush;
class Texture;

// The textures and brushes that the 3D commands issued to the program: every handle
// stays in its set, with or without a debugger, until it is freed, the world is cleared
// or the 3D world closes. The handle checks run only with a debugger attached and raise
// "Texture does not exist" or "Brush does not exist" for anything outside its set.

// Enters a new object into its set and gives its handle.
int issueTexture(Texture* texture);
int issueBrush(Brush* brush);

void checkTextureExists(Texture* texture);
void checkBrushExists(Brush* brush);

// Removes the object from its set and deletes it; an object outside the set is left
// alone.
void freeTexture(Texture* texture);
void freeBrush(Brush* brush);

// Delete every issued brush, or every issued texture, in the order of their addresses
// (ClearWorld, and the closing of the 3D world: brushes before textures).
void clearBrushes();
void clearTextures();
