#pragma once

#include <array>
#include <cstdint>

#include "scene/vec3.h"

class Texture;

// A node of a scene graph: a transform, two texture slots and up to ten children, none owned.
// Assignment copies every field, child pointers included (not the children), and keeps the
// target's class: effects clone a configured node that way before attaching children.
class SceneNode {
public:
    static constexpr int maxChildren = 10;

    SceneNode() = default;
    SceneNode(const SceneNode&) = default;
    SceneNode& operator=(const SceneNode&) = default;
    virtual ~SceneNode() = default;

    // Draws the node and its subtree with the current GL state.
    virtual void render() {}
    virtual void animate(uint32_t timeMs) { (void)timeMs; }

    void setRotation(float x, float y, float z);
    // Rejects an index outside 0 to maxChildren - 1.
    bool setChild(SceneNode* child, int index);

    Vec3 position;
    Vec3 pivot;  // the rotation turns about this point of the translated frame
    float angleX = 0.0f;
    float angleY = 0.0f;
    float angleZ = 0.0f;
    Vec3 scale{1.0f, 1.0f, 1.0f};  // the node's own mesh only, never its children
    Texture* baseTexture = nullptr;
    Texture* envTexture = nullptr;
    std::array<SceneNode*, maxChildren> children{};
};
