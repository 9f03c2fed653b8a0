#pragma once

class MeshNode;

// The parameters of one generated branch. Its segments read them each time they are drawn, so
// the owner may change the two curls every frame.
struct BranchElement {
    int segmentCount = 7;
    // Curl of the second half of the chain in degrees spread over the chain; 0 curls the whole
    // chain by `bend`.
    float bendSecondHalf = 0.0f;
    float bend = 0.0f;                 // curl of the first half (or the whole chain), in degrees
    MeshNode* templateNode = nullptr;  // every segment copies its quad mesh and textures
    float spacing = 1.0f;              // distance along the parent's y axis between segments
};
