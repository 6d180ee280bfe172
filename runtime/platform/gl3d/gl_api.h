#pragma once

// OpenGL with the entry points past 1.1 declared, and the off-screen context of Mesa.
// Only the gl3d role includes this.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/osmesa.h>
