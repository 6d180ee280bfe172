/*
 * Declares the MD2 commands, which all name models by entity handle.
 */
#pragma once

#include "core/strings/runtime_string.h"

int LoadMD2(RuntimeString* file, int parent);
void AnimateMD2(int md2, int mode, float speed, int first_frame, int last_frame, float transition);
float MD2AnimTime(int md2);
int MD2AnimLength(int md2);
int MD2Animating(int md2);
