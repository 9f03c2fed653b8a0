#pragma once

#include "scene/mesh_node.h"

struct BranchElement;

// One link of a generated branch. Drawing takes its curl and taper from its element: every
// segment but the root turns by v about y and by -v about z, with v = bend / n along the whole
// chain, or 2 bend / n over the first half and 2 bendSecondHalf / n over the rest when the
// second half has its own curl (n = segmentCount); its mesh is narrowed to
// 1 - 0.5 segmentIndex / n across x and z. The root keeps the angles its owner gives it.
class BranchSegmentNode : public MeshNode {
public:
    // Draws nothing without an element.
    void render() override;

    int segmentIndex = 0;  // 0 at the root
    BranchElement* element = nullptr;
};
