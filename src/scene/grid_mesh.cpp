#include "scene/grid_mesh.h"

#include <cstddef>

#include "gfx/gl.h"

bool GridMesh::build(int newSize, float width, float height, float centreX, float centreY,
                     float texWidth, float texHeight) {
    if (newSize < 2 || newSize > maxSize) {
        return false;
    }
    size = newSize;
    const float steps = static_cast<float>(size - 1);
    vertices.assign(static_cast<size_t>(size) * size, GridVertex{});
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) {
            GridVertex& vertex = vertices[static_cast<size_t>(i) * size + j];
            vertex.restPosition = {centreX - width / 2 + j * width / steps,
                                   centreY - height / 2 + i * height / steps, 0.0f};
            vertex.position = vertex.restPosition;
            vertex.restTexCoord[0] = -texWidth / 2 + j * texWidth / steps;
            vertex.restTexCoord[1] = -texHeight / 2 + i * texHeight / steps;
            vertex.texCoord[0] = vertex.restTexCoord[0];
            vertex.texCoord[1] = vertex.restTexCoord[1];
        }
    }
    indices.resize(static_cast<size_t>(size - 1) * 2 * size);
    for (int row = 0; row < size - 1; ++row) {
        uint16_t* strip = &indices[static_cast<size_t>(row) * 2 * size];
        for (int column = 0; column < size; ++column) {
            strip[2 * column] = static_cast<uint16_t>(row * size + column);
            strip[2 * column + 1] = static_cast<uint16_t>((row + 1) * size + column);
        }
    }
    return true;
}

void GridMesh::draw() const {
    if (vertices.empty()) {
        return;
    }
    constexpr GLsizei stride = sizeof(GridVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices[0].position);
    glTexCoordPointer(2, GL_FLOAT, stride, vertices[0].texCoord);
    glColorPointer(4, GL_FLOAT, stride, vertices[0].colour);
    const GLsizei stripLength = 2 * size;
    for (int row = 0; row < size - 1; ++row) {
        glDrawElements(GL_TRIANGLE_STRIP, stripLength, GL_UNSIGNED_SHORT,
                       &indices[static_cast<size_t>(row) * stripLength]);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}
