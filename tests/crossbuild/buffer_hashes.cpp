// Prints one line per buffer the show generates on the CPU (texels, meshes, branch bends, fluid
// fields after some steps): its name and a 64-bit FNV-1a hash of its bytes. Built for every
// system, so that the Windows build's lines can be compared with the Linux build's.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "effects/fog_world_effect.h"
#include "effects/grain_effect.h"
#include "effects/harmonic_object_effect.h"
#include "effects/warp_plane_effect.h"
#include "fluid/fluid2d.h"
#include "scene/branch.h"
#include "scene/grid_mesh.h"
#include "scene/quad_mesh.h"
#include "texgen/random_sequence.h"
#include "texgen/texel_generators.h"
#include "texgen/tileable_noise.h"

namespace {

void print(const char* name, const void* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325u;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
    std::printf("%-24s %016" PRIx64 " %zu\n", name, hash, size);
}

template <typename T>
void print(const char* name, const std::vector<T>& values) {
    print(name, values.data(), values.size() * sizeof(T));
}

void print(const char* name, const QuadMesh& mesh) {
    print(name, mesh.quads.get(), static_cast<size_t>(mesh.quadCount) * sizeof(MeshQuad));
}

// A plume: density and an upward force fed in near the bottom centre, one velocity and one
// density step at a time.
void printFluid2d() {
    constexpr int n = 48;
    constexpr size_t cells = (n + 2) * (n + 2);
    std::vector<float> u(cells), v(cells), density(cells);
    std::vector<float> uSource(cells), vSource(cells), densitySource(cells);
    for (int step = 0; step < 40; ++step) {
        for (int j = 2; j <= 6; ++j) {
            for (int i = n / 2 - 3; i <= n / 2 + 3; ++i) {
                const size_t cell = static_cast<size_t>(i + (n + 2) * j);
                densitySource[cell] = 60.0f;
                vSource[cell] = 4.0f;
                uSource[cell] = 0.7f * static_cast<float>(i - n / 2) + 0.05f * step;
            }
        }
        fluid2d::velocityStep(n, u.data(), v.data(), uSource.data(), vSource.data(), 0.0001f,
                              0.04f);
        fluid2d::densityStep(n, density.data(), densitySource.data(), u.data(), v.data(),
                             0.00005f, 0.04f);
    }
    print("fluid2d u", u);
    print("fluid2d v", v);
    print("fluid2d density", density);
}

}  // namespace

int main() {
    RandomSequence random(12345);
    print("random texels", randomTexels(97, 61, 4, random));
    print("tileable noise", tileableNoise(128, 96, {.periodX = 3, .periodY = 2, .z = 0.25}, true));
    print("turbulence levels", turbulenceLevels(128, 128, 4, 4, 1.7f));
    print("radial noise levels", radialNoiseLevels(128, 128, 1.5f, 0.3f, false));

    RandomSequence grainSequence(7);
    const GrainEffect::Parts grain = GrainEffect::generateParts(grainSequence);
    print("grain large", grain.largeAlphas);
    print("grain small", grain.smallAlphas);

    RandomSequence branchSequence;
    FogWorldEffect::Branches branches = FogWorldEffect::makeBranches(branchSequence);
    std::vector<float> bends;
    for (const auto& branch : branches) {
        for (const BranchElement& element : branch->elements) {
            bends.push_back(element.bend);
            bends.push_back(element.bendSecondHalf);
        }
    }
    print("fog world bends", bends);
    const FogWorldEffect::Parts fogWorld = FogWorldEffect::generateParts(std::move(branches));
    print("fog world tentacle mesh", *fogWorld.tentacleMesh);
    print("fog world body mesh", *fogWorld.bodyMesh);
    print("fog world cloud", fogWorld.cloudTexels);
    print("fog world spot", fogWorld.spotTexels);
    print("fog world sky", fogWorld.skyTexels);

    const HarmonicObjectEffect::Parts harmonic = HarmonicObjectEffect::generateParts();
    print("harmonic mesh", *harmonic.mesh);
    print("harmonic base", harmonic.baseTexels);
    print("harmonic environment", harmonic.envTexels);

    print("warp plane", WarpPlaneEffect::generateParts().warpTexels);

    GridMesh grid;
    grid.build(33, 3.0f, 2.0f, 0.25f, -0.5f, 1.5f, 1.0f);
    print("grid mesh", grid.vertices);

    printFluid2d();
    return 0;
}
