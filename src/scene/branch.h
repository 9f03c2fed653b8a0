#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scene/branch_element.h"
#include "scene/branch_segment_node.h"
#include "texgen/random_sequence.h"

class MeshNode;

// Generates branches: chains of tapering mesh nodes, each the only child of the one before,
// that curl by the angles of their element. Only element 0 is ever turned into nodes; the
// branch owns the segments it makes.
class Branch {
public:
    // Makes count + 2 elements, reseeds the random sequence with `seed` and gives elements 0 to
    // count a bend of -60 + nextFloat(50) each, with three further draws per element that are
    // not kept: a branch of count 1 consumes exactly eight values, which the generators built
    // after it inherit. The sequence is the process's unless another is given.
    Branch(int count, uint32_t seed, RandomSequence& sequence = processRandom());

    // The template whose quad mesh and textures every segment copies, with the segment spacing
    // of element 0. Any other index would leave element 0 without a template and is refused,
    // changing nothing.
    bool setTemplate(MeshNode* node, int index, float spacing);

    // Makes element 0's chain on the first call and returns its root; later calls return the
    // same root. Null while there is no template, or while element 0 asks for fewer than one
    // segment (the curl and the taper divide by the count).
    BranchSegmentNode* buildNodes();

    int count;
    std::vector<BranchElement> elements;
    MeshNode* templateNode = nullptr;
    BranchSegmentNode* firstSegment = nullptr;

private:
    BranchSegmentNode& addSegment(int segmentIndex);

    std::vector<std::unique_ptr<BranchSegmentNode>> segments_;
};
