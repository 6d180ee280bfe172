#pragma once

// The global 3D settings commands (texture units, driver caps, multitexturing, W-buffer,
// dither, antialiasing, wireframe, ambient light). Handlers of the 3D command table.
int HWTexUnits();
int GfxDriverCaps3D();
void HWMultiTex(int enable);
void WBuffer(int enable);
void Dither(int enable);
void AntiAlias(int enable);
void WireFrame(int enable);
void AmbientLight(float red, float green, float blue);
