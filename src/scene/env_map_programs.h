#pragma once

#include "gfx/gpu_program.h"

// The environment-map shading shared by every scene node that asks for it: the vertex program
// turns the eye-space normal into unit 1's coordinate, the fragment program combines the
// environment with the base texture as env * (1 + base). Loaded by the first Scene.
extern GpuProgram envMapVertexProgram;
extern GpuProgram envMapFragmentProgram;
extern const char* const envMapVertexProgramText;
extern const char* const envMapFragmentProgramText;

// True while a node draws with the two programs bound; every mesh draw then uploads the
// current matrices first, so each node's own transform reaches the vertex program.
extern bool envMapProgramsBound;

// Local parameters 1-4 of the vertex program get the rows of projection * modelview, 5 and 6
// the first two rows of the modelview's upper 3x3 (w = 0). Leaves the modelview stack selected
// and both stacks as they were.
void uploadEnvMapMatrices();
