#pragma once
// The one include of the GL API. The engine codes against OpenGL ES 3.0;
// on a desktop OpenGL 3.3 core context the same entry points are used.
#include <GLES3/gl3.h>
