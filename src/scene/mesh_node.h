#pragma once

#include <cstdint>

#include "scene/scene_node.h"

class QuadMesh;
class TriangleMesh;

// A node that draws a mesh (the quad mesh when both are set), lit by the fixed pipeline or,
// with programIndex 0 or more, shaded by the shared environment-map programs, which stay bound
// for its whole subtree.
class MeshNode : public SceneNode {
public:
    // Textures are bound, then the node's transform is applied: translate by position, turn
    // about pivot by angleZ, angleY, angleX (x acts first on a vertex), then the mesh is drawn
    // under scale and the children under the unscaled transform. Leaves 2D texturing disabled,
    // unit 0 active and the programs unbound.
    void render() override;
    // The wobble: angles of +-150 degrees with periods of about 9.42, 10.68 and 11.94 s.
    void animate(uint32_t timeMs) override;

    QuadMesh* quadMesh = nullptr;
    TriangleMesh* triangleMesh = nullptr;
    int programIndex = -1;
};
