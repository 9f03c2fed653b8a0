#include "gfx/gpu_program.h"

#include <cstring>

#include "gfx/extensions.h"

namespace {
uint32_t lastProgramName = 0;
}

void GpuProgram::load(GLenum target, const char* sourceText) {
    glName = ++lastProgramName;
    glExt.bindProgram(target, glName);
    glExt.programString(target, GL_PROGRAM_FORMAT_ASCII_ARB,
                        static_cast<GLsizei>(std::strlen(sourceText)), sourceText);
    loaded = true;
}

void GpuProgram::bind(GLenum target) const {
    glExt.bindProgram(target, glName);
    glEnable(target);
}
