#include "scene/env_map_programs.h"

#include "gfx/extensions.h"
#include "gfx/gl.h"

GpuProgram envMapVertexProgram;
GpuProgram envMapFragmentProgram;
bool envMapProgramsBound = false;

// Stored as one line each, exactly as the driver receives them.
const char* const envMapVertexProgramText =
    "!!ARBvp1.0PARAM c[7] = { { 0.5 },program.local[1..6] };TEMP R0;MUL R0.x, vertex.normal.y, "
    "c[5].y;MAD R0.x, vertex.normal, c[5], R0;MUL R0.y, vertex.normal, c[6];MAD R0.x, "
    "vertex.normal.z, c[5].z, R0;MAD R0.y, vertex.normal.x, c[6].x, R0;MUL R0.x, R0, c[0];MAD "
    "R0.y, vertex.normal.z, c[6].z, R0;MOV result.color, vertex.color;MOV result.texcoord[0].xy, "
    "vertex.texcoord[0];DP4 result.position.w, vertex.position, c[4];DP4 result.position.z, "
    "vertex.position, c[3];DP4 result.position.y, vertex.position, c[2];DP4 result.position.x, "
    "vertex.position, c[1];ADD result.texcoord[1].y, R0.x, c[0].x;MAD result.texcoord[1].x, "
    "R0.y, c[0], c[0];END";

const char* const envMapFragmentProgramText =
    "!!ARBfp1.0PARAM c[1] = { program.local[0] };TEMP R0;TEMP R1;TEX R1, fragment.texcoord[1], "
    "texture[1], 2D;TEX R0, fragment.texcoord[0], texture[0], 2D;MAD result.color, R0, R1, "
    "R1;END";

void uploadEnvMapMatrices() {
    GLfloat modelview[16];
    GLfloat projected[16];
    glMatrixMode(GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMultMatrixf(modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projected);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);

    for (GLuint row = 0; row < 4; ++row) {
        glExt.programLocalParameter4f(GL_VERTEX_PROGRAM_ARB, row + 1, projected[row],
                                      projected[row + 4], projected[row + 8], projected[row + 12]);
    }
    for (GLuint row = 0; row < 2; ++row) {
        glExt.programLocalParameter4f(GL_VERTEX_PROGRAM_ARB, row + 5, modelview[row],
                                      modelview[row + 4], modelview[row + 8], 0.0f);
    }
}
