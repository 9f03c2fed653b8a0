#include "scene/mesh_node.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshNode, WobbleAtTimeZero) {
    MeshNode node;
    node.animate(0);
    // 150 sin(0), 150 sin(1), 150 sin(0.4).
    EXPECT_FLOAT_EQ(node.angleX, 0.0f);
    EXPECT_NEAR(node.angleY, 126.22f, 0.01f);
    EXPECT_NEAR(node.angleZ, 58.41f, 0.01f);
}

TEST(MeshNode, WobbleLeavesPositionAndScale) {
    MeshNode node;
    node.position = {1, 2, 3};
    node.scale = {4, 5, 6};
    node.animate(12345);
    EXPECT_FLOAT_EQ(node.position.y, 2.0f);
    EXPECT_FLOAT_EQ(node.scale.z, 6.0f);
}

TEST(MeshNode, AssignmentClonesFieldsAndChildPointers) {
    MeshNode child;
    MeshNode configured;
    configured.position = {10, 5, -3};
    configured.programIndex = 0;
    configured.setChild(&child, 0);
    MeshNode clone;
    clone = configured;
    EXPECT_FLOAT_EQ(clone.position.z, -3.0f);
    EXPECT_EQ(clone.programIndex, 0);
    EXPECT_EQ(clone.children[0], &child);
}

TEST(SceneNode, RejectsAChildIndexOutOfRange) {
    SceneNode node;
    SceneNode child;
    EXPECT_FALSE(node.setChild(&child, SceneNode::maxChildren));
    EXPECT_FALSE(node.setChild(&child, -1));
    EXPECT_TRUE(node.setChild(&child, 9));
    EXPECT_EQ(node.children[9], &child);
}

}  // namespace
