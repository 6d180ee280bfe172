#pragma once

// The material commands of models: brush, colour, alpha, shininess, textures, blend, fx
// and auto-fade. Handlers of the 3D command table.
void PaintEntity(int entity, int brush);
void EntityColor(int entity, float red, float green, float blue);
void EntityAlpha(int entity, float alpha);
void EntityShininess(int entity, float shininess);
void EntityTexture(int entity, int texture, int frame, int index);
void EntityBlend(int entity, int blend);
void EntityFX(int entity, int fx);
void EntityAutoFade(int entity, float near, float far);
// A new brush handle sharing the model's brush, in the brush set until FreeBrush.
int GetEntityBrush(int entity);
