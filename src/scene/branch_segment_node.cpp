#include "scene/branch_segment_node.h"

#include "scene/branch_element.h"

namespace {
float curlPerSegment(const BranchElement& element, int segmentIndex) {
    const float n = static_cast<float>(element.segmentCount);
    if (element.bendSecondHalf == 0.0f) {
        return element.bend / n;
    }
    const bool firstHalf = static_cast<float>(segmentIndex) < n / 2.0f;
    return 2.0f * (firstHalf ? element.bend : element.bendSecondHalf) / n;
}
}  // namespace

void BranchSegmentNode::render() {
    if (!element) {
        return;
    }
    if (segmentIndex != 0) {
        const float curl = curlPerSegment(*element, segmentIndex);
        setRotation(0.0f, curl, -curl);
    }
    const float width =
        1.0f - 0.5f * static_cast<float>(segmentIndex) / static_cast<float>(element->segmentCount);
    scale.set(width, 1.0f, width);
    MeshNode::render();
}
