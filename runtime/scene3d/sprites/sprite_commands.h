/*
 * Declares the script commands that create or load sprites and set their rotation, scale, handle
 * and view mode.
 */
#pragma once

#include "core/strings/runtime_string.h"

int CreateSprite(int parent);
int LoadSprite(RuntimeString* file, int texture_flags, int parent);
void RotateSprite(int sprite, float angle);
void ScaleSprite(int sprite, float x_scale, float y_scale);
void HandleSprite(int sprite, float x_handle, float y_handle);
void SpriteViewMode(int sprite, int view_mode);
