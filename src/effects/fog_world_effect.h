#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "show/effect.h"

class Branch;
class RandomSequence;
class MeshNode;
class QuadMesh;
class Scene;
class Texture;
class TriangleMesh;

// Three lumpy, environment-mapped bodies floating at eye height, each trailing a tentacle of
// twenty tapering segments that curls and uncurls, inside a cloud-textured sky dome that fades
// into blue-grey fog towards its walls, under a slowly swaying camera. Every frame is a
// function of the show time alone, so restarting the effect changes nothing.
class FogWorldEffect : public Effect {
public:
    static constexpr int bodyCount = 3;
    static constexpr int tentacleSegments = 20;

    using Branches = std::array<std::unique_ptr<Branch>, bodyCount>;

    // The three tentacles' bends. They reseed `sequence` and draw from it, leaving it in the
    // state that the generators built after the fog world inherit.
    static Branches makeBranches(RandomSequence& sequence);

    // What the effect generates without GL: its branches, meshes and texels. Any thread may
    // build the meshes and texels.
    struct Parts {
        Branches branches;
        std::unique_ptr<QuadMesh> tentacleMesh;
        std::unique_ptr<QuadMesh> bodyMesh;
        std::vector<uint8_t> cloudTexels;
        std::vector<uint8_t> spotTexels;
        std::vector<uint8_t> skyTexels;
    };
    static Parts generateParts(Branches branches);

    // Builds in a fixed order: the first Scene of the show loads the environment-map programs
    // here, and the branches reseed the process's random sequence, which the effects built
    // later inherit.
    FogWorldEffect();
    // The same, from parts generated before; the process's sequence is left alone.
    explicit FogWorldEffect(Parts parts);
    ~FogWorldEffect() override;

    // Leaves linear fog enabled (it starts at 300 units, beyond everything but the dome), depth
    // testing on, lighting and 2D texturing off and the texture matrix at identity.
    void render(uint32_t timeMs) override;

    std::unique_ptr<QuadMesh> tentacleMesh;
    std::unique_ptr<QuadMesh> bodyMesh;
    std::unique_ptr<Texture> cloudTexture;  // base texture of bodies and tentacles
    std::unique_ptr<Texture> spotTexture;   // their environment texture
    std::unique_ptr<TriangleMesh> skyMesh;
    std::unique_ptr<Texture> skyTexture;
    std::unique_ptr<Scene> scene;                // the bodies, as nodes 0, 1 and 2
    Branches branches;                           // one tentacle under each body
    std::unique_ptr<MeshNode> tentacleTemplate;  // never drawn; the segments copy it
    std::array<std::unique_ptr<MeshNode>, bodyCount> bodies;

private:
    void drawSky(double timeMs);
    void pose(double timeMs);
};
