#pragma once

#include <string>

#include "gfx/gl.h"

// The nine entry points the show needs beyond OpenGL 1.1, fetched once before any effect is
// built and read-only afterwards.
struct GlExtensions {
    PFNGLTEXIMAGE3DPROC texImage3D = nullptr;
    PFNGLTEXSUBIMAGE3DPROC texSubImage3D = nullptr;
    PFNGLACTIVETEXTUREARBPROC activeTexture = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC multiTexCoord2f = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC framebufferTexture2D = nullptr;
    PFNGLPROGRAMSTRINGARBPROC programString = nullptr;
    PFNGLBINDPROGRAMARBPROC bindProgram = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FARBPROC programLocalParameter4f = nullptr;
};

extern GlExtensions glExt;

// Fetches the entry points through the active display. Needs a current GL context. Returns
// false when the driver lacks one of the extensions or an entry point; `missing` then names it.
bool loadExtensions(std::string* missing = nullptr);
