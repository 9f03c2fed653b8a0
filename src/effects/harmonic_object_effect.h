#pragma once

#include <cstdint>
#include <memory>

#include "show/effect.h"

class MeshNode;
class QuadMesh;
class Scene;
class Texture;

// An environment-mapped harmonic surface of five-fold symmetry, 128 x 128 quads, tumbling
// before a fixed camera. Never enabled itself: the glow draws it as its source, into a target
// that it has already bound, cleared and sized, so this effect sets no viewport and clears
// nothing. Its tumble is a function of the show time alone.
class HarmonicObjectEffect : public Effect {
public:
    static constexpr int meshSegments = 128;

    HarmonicObjectEffect();
    ~HarmonicObjectEffect() override;

    void render(uint32_t timeMs) override;

    std::unique_ptr<Scene> scene;  // the one node, as scene node 0

private:
    std::unique_ptr<Texture> baseTexture_;
    std::unique_ptr<Texture> envTexture_;
    std::unique_ptr<MeshNode> node_;
    std::unique_ptr<QuadMesh> mesh_;
};
