#pragma once

#include <cstdint>

#include "gfx/gl.h"

// An ARB vertex or fragment program. Names come from one process-wide counter shared by both
// targets, starting at 1, not from GL's name generator.
class GpuProgram {
public:
    // Uploads the text under the next program name and leaves it bound to the target. The
    // driver's verdict on the text is not queried here.
    void load(GLenum target, const char* sourceText);
    // Binds the program and enables its target; the caller disables the target when done.
    void bind(GLenum target) const;

    uint32_t glName = 0;
    bool loaded = false;
};
