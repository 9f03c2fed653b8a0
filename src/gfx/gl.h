#pragma once

// The one place the project includes the system's OpenGL headers. Functions beyond OpenGL 1.1
// are called only through the entry points of extensions.h.
#include <GL/gl.h>
#include <GL/glext.h>
