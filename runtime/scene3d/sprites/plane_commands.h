/*
 * Declares the script command that creates a plane entity.
 */
#pragma once

int CreatePlane(int segments, int parent);
