#pragma once

#include "core/strings/runtime_string.h"

// The texture commands (loading, creating and freeing textures, their drawing settings
// and sizes, cube faces, buffers, filters, ActiveTextures) and the brush commands
// (creating, loading and freeing brushes, colour, alpha, shininess, textures, blend,
// fx). The 3D module's command table names them in its order.

int LoadTexture(RuntimeString* file, int flags);
int LoadAnimTexture(RuntimeString* file, int flags, int width, int height, int first, int count);
int CreateTexture(int width, int height, int flags, int frames);
void FreeTexture(int texture);
void TextureBlend(int texture, int blend);
void TextureCoords(int texture, int coords);
void ScaleTexture(int texture, float uScale, float vScale);
void RotateTexture(int texture, float angle);
void PositionTexture(int texture, float uOffset, float vOffset);
int TextureWidth(int texture);
int TextureHeight(int texture);
RuntimeString* TextureName(int texture);
void SetCubeFace(int texture, int face);
void SetCubeMode(int texture, int mode);
int TextureBuffer(int texture, int frame);
void ClearTextureFilters();
void TextureFilter(RuntimeString* matchText, int flags);
int ActiveTextures();

int CreateBrush(float red, float green, float blue);
int LoadBrush(RuntimeString* file, int flags, float uScale, float vScale);
void FreeBrush(int brush);
void BrushColor(int brush, float red, float green, float blue);
void BrushAlpha(int brush, float alpha);
void BrushShininess(int brush, float shininess);
void BrushTexture(int brush, int texture, int frame, int index);
int GetBrushTexture(int brush, int index);
void BrushBlend(int brush, int blend);
void BrushFX(int brush, int fx);
