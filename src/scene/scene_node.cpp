#include "scene/scene_node.h"

void SceneNode::setRotation(float x, float y, float z) {
    angleX = x;
    angleY = y;
    angleZ = z;
}

bool SceneNode::setChild(SceneNode* child, int index) {
    if (index < 0 || index >= maxChildren) {
        return false;
    }
    children[index] = child;
    return true;
}
