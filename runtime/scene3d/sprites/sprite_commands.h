#pragma once

int CreateSprite(int parent);
void RotateSprite(int sprite, float angle);
void ScaleSprite(int sprite, float x_scale, float y_scale);
void HandleSprite(int sprite, float x_handle, float y_handle);
void SpriteViewMode(int sprite, int view_mode);
