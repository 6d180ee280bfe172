#pragma once

#include "core/strings/runtime_string.h"

// The animation commands: building an entity's sequences from SetAnimKey keys, playing
// them and reading the play state back. Handlers of the 3D command table.
void Animate(int entity, int mode, float speed, int sequence, float transition);
void SetAnimTime(int entity, float time, int anim_seq);
void SetAnimKey(int entity, int frame, int pos_key, int rot_key, int scale_key);
int AddAnimSeq(int entity, int length);
int ExtractAnimSeq(int entity, int first_frame, int last_frame, int anim_seq);
int LoadAnimSeq(int entity, RuntimeString* file);
int AnimSeq(int entity);
float AnimTime(int entity);
int AnimLength(int entity);
int Animating(int entity);
