// On the headless display: frames of the warp plane (alone and as the script's section with
// everything drawn over it), the 128-segment harmonic mesh with the environment-map programs
// in immediate mode against its display list, and the construction of the show's effect table.
// Every frame is finished by the driver before the clock stops.
#include <benchmark/benchmark.h>

#include "support/frame_benchmark.h"
#include "support/show_section.h"

#include <cstdio>
#include <string>

#include "app/show_setup.h"
#include "effects/warp_plane_effect.h"
#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "gfx/texture.h"
#include "scene/camera.h"
#include "scene/env_map_programs.h"
#include "scene/quad_mesh.h"
#include "scene/scene.h"

namespace {

constexpr uint32_t frameStepMs = 16;

// arg: the warp mode, 3 (interference) or 4 (ripple).
void warpPlaneFrame(benchmark::State& state) {
    WarpPlaneEffect effect;
    effect.mode = static_cast<int>(state.range(0));
    effect.start(0);
    uint32_t timeMs = 0;
    for (auto _ : state) {
        clearFrame();
        effect.render(timeMs);
        glFinish();
        timeMs += frameStepMs;
    }
    countFrames(state);
}

// The show's frames from 21572 to 32358 ms: warp plane, titles, grain and fade as scripted.
void warpPlaneSection(benchmark::State& state) {
    runShowSection(state, 21572, 32358);
}

struct HarmonicWorld {
    HarmonicWorld()
        : base(64, 64, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE),
          environment(128, 128, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE) {
        mesh.buildHarmonic(128);
    }

    // The state a MeshNode with both textures and programIndex 0 draws its mesh in.
    void bindShading() const {
        setDefaultProjection();
        lookAt(0, 0, -4, 0, 0, 0, 0, 1, 0);
        glRotatef(40.0f, 1.0f, 1.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, base.glName);
        glExt.activeTexture(GL_TEXTURE1_ARB);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, environment.glName);
        envMapVertexProgram.bind(GL_VERTEX_PROGRAM_ARB);
        envMapProgramsBound = true;
        envMapFragmentProgram.bind(GL_FRAGMENT_PROGRAM_ARB);
    }

    static void unbindShading() {
        glDisable(GL_VERTEX_PROGRAM_ARB);
        envMapProgramsBound = false;
        glDisable(GL_FRAGMENT_PROGRAM_ARB);
        glDisable(GL_TEXTURE_2D);
        glExt.activeTexture(GL_TEXTURE0_ARB);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
    }

    Scene scene;  // loads the programs
    Texture base;
    Texture environment;
    QuadMesh mesh;
};

// arg: 0 immediate mode, 1 the display list.
void harmonicMeshDraw(benchmark::State& state) {
    static HarmonicWorld world;
    const bool buffered = state.range(0) == 1;
    for (auto _ : state) {
        clearFrame();
        world.bindShading();
        if (buffered) {
            world.mesh.draw();
        } else {
            world.mesh.drawImmediate();
        }
        HarmonicWorld::unbindShading();
        glFinish();
    }
    countFrames(state);
}

// Every effect registered so far, generated as at start-up. Each run leaves its GL objects
// behind, as the show does, so only a few runs are made.
void effectTableBuild(benchmark::State& state) {
    for (auto _ : state) {
        EffectTable table;
        table.build(showEffects());
        glFinish();
    }
}

BENCHMARK(warpPlaneFrame)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(warpPlaneSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(harmonicMeshDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(effectTableBuild)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
