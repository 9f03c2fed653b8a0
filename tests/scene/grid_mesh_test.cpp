#include "scene/grid_mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GridMesh, ThreeByThreeSpansTheSquareAndZigZagsBetweenRows) {
    GridMesh grid;
    ASSERT_TRUE(grid.build(3, 2, 2, 0, 0, 1, 1));
    ASSERT_EQ(grid.vertices.size(), 9u);
    const float positions[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0},
                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    for (size_t v = 0; v < 9; ++v) {
        const GridVertex& vertex = grid.vertices[v];
        EXPECT_FLOAT_EQ(vertex.restPosition.x, positions[v][0]) << "vertex " << v;
        EXPECT_FLOAT_EQ(vertex.restPosition.y, positions[v][1]) << "vertex " << v;
        EXPECT_FLOAT_EQ(vertex.restPosition.z, 0.0f);
        EXPECT_FLOAT_EQ(vertex.position.x, positions[v][0]);
        EXPECT_FLOAT_EQ(vertex.restTexCoord[0], positions[v][0] / 2) << "vertex " << v;
        EXPECT_FLOAT_EQ(vertex.restTexCoord[1], positions[v][1] / 2) << "vertex " << v;
        EXPECT_FLOAT_EQ(vertex.texCoord[1], positions[v][1] / 2);
        EXPECT_EQ(vertex.colour[0], 0.0f);
        EXPECT_EQ(vertex.colour[3], 1.0f);
    }
    EXPECT_EQ(grid.indices, (std::vector<uint16_t>{0, 3, 1, 4, 2, 5, 3, 6, 4, 7, 5, 8}));
}

TEST(GridMesh, OffCentreRectangle) {
    GridMesh grid;
    ASSERT_TRUE(grid.build(5, 4, 2, 1, -1, 2, 1));
    // Column 3 of row 1: x = 1 - 2 + 3, y = -1 - 1 + 0.5; u = -1 + 1.5, v = -0.5 + 0.25.
    const GridVertex& vertex = grid.vertices[1 * 5 + 3];
    EXPECT_FLOAT_EQ(vertex.restPosition.x, 2.0f);
    EXPECT_FLOAT_EQ(vertex.restPosition.y, -1.5f);
    EXPECT_FLOAT_EQ(vertex.restTexCoord[0], 0.5f);
    EXPECT_FLOAT_EQ(vertex.restTexCoord[1], -0.25f);
}

TEST(GridMesh, RejectsSizesWithoutStripsOrBeyondShortIndices) {
    for (int size : {1, 0, -3, GridMesh::maxSize + 1}) {
        GridMesh grid;
        EXPECT_FALSE(grid.build(size, 2, 2, 0, 0, 1, 1)) << size;
        EXPECT_TRUE(grid.vertices.empty());
    }
    GridMesh largest;
    ASSERT_TRUE(largest.build(GridMesh::maxSize, 2, 2, 0, 0, 1, 1));
    EXPECT_EQ(largest.indices.back(), 65535);
}

}  // namespace
