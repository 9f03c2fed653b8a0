#include "scene/branch.h"

#include <algorithm>

Branch::Branch(int count, uint32_t seed, RandomSequence& sequence)
    : count(count), elements(static_cast<size_t>(std::max(count, 0)) + 2) {
    sequence.seed(seed);
    for (int i = 0; i <= count; ++i) {
        elements[i].bend = -60.0f + sequence.nextFloat(50.0f);
        // Drawn for their place in the sequence only.
        sequence.nextFloat(0.0f);
        sequence.nextFloat(0.0f);
        sequence.nextFloat(-50.0f);
    }
}

bool Branch::setTemplate(MeshNode* node, int index, float spacing) {
    if (index != 0) {
        return false;
    }
    templateNode = node;
    elements[0].templateNode = node;
    elements[0].spacing = spacing;
    return true;
}

BranchSegmentNode* Branch::buildNodes() {
    if (!templateNode) {
        return nullptr;
    }
    if (firstSegment) {
        return firstSegment;
    }
    if (elements[0].segmentCount < 1) {
        return nullptr;
    }
    const BranchElement& element = elements[0];
    BranchSegmentNode* previous = &addSegment(0);
    firstSegment = previous;
    for (int i = 1; i < element.segmentCount; ++i) {
        BranchSegmentNode& segment = addSegment(i);
        segment.position.set(0.0f, element.spacing, 0.0f);
        segment.setRotation(0.0f, 0.0f, -element.bend / static_cast<float>(element.segmentCount));
        previous->setChild(&segment, 0);
        previous = &segment;
    }
    return firstSegment;
}

// Copies only the template's mesh and textures; the segment keeps the fixed pipeline.
BranchSegmentNode& Branch::addSegment(int segmentIndex) {
    const MeshNode& source = *elements[0].templateNode;
    auto segment = std::make_unique<BranchSegmentNode>();
    segment->quadMesh = source.quadMesh;
    segment->baseTexture = source.baseTexture;
    segment->envTexture = source.envTexture;
    segment->element = &elements[0];
    segment->segmentIndex = segmentIndex;
    segments_.push_back(std::move(segment));
    return *segments_.back();
}
