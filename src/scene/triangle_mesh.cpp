#include "scene/triangle_mesh.h"

#include <algorithm>
#include <cmath>

#include "gfx/extensions.h"
#include "gfx/gl.h"

namespace {
// 1 / pi with pi taken as 3.14159265358979.
constexpr double perHalfTurn = 0.318309886183791;

Vec3 midpointOnSphere(const Vec3& a, const Vec3& b) {
    Vec3 m(0.5f * (b.x + a.x), 0.5f * (b.y + a.y), 0.5f * (b.z + a.z));
    m.normalize();
    return m;
}

void setCorners(MeshTriangle& face, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
    face.positions[0] = p0;
    face.positions[1] = p1;
    face.positions[2] = p2;
}
}  // namespace

Vec3 sphereTexCoord(const Vec3& direction) {
    return {static_cast<float>(std::asin(direction.x) * perHalfTurn + 0.5),
            static_cast<float>(std::asin(direction.y) * perHalfTurn + 0.5), 0.0f};
}

bool TriangleMesh::buildSphere(int levels) {
    if (levels < 0 || levels > maxSphereLevels) {
        return false;
    }
    triangleCount = 8 << (2 * levels);
    triangles = std::make_unique<MeshTriangle[]>(triangleCount);

    // The square-based octahedron turned 45 degrees about z.
    const float s = static_cast<float>(1.0 / std::sqrt(2.0));
    const Vec3 zp(0, 0, 1), zn(0, 0, -1);
    const Vec3 e0(-s, -s, 0), e1(s, -s, 0), e2(s, s, 0), e3(-s, s, 0);
    const Vec3 octahedron[8][3] = {{zp, e1, e2}, {zp, e2, e3}, {zp, e3, e0}, {zp, e0, e1},
                                   {zn, e2, e1}, {zn, e3, e2}, {zn, e0, e3}, {zn, e1, e0}};
    for (int k = 0; k < 8; ++k) {
        setCorners(triangles[k], octahedron[k][0], octahedron[k][1], octahedron[k][2]);
    }
    if (levels < 1) {
        return true;
    }

    int filled = 8;
    for (int level = 0; level < levels; ++level) {
        const int existing = filled;
        for (int k = 0; k < existing; ++k) {
            const Vec3 p0 = triangles[k].positions[0];
            const Vec3 p1 = triangles[k].positions[1];
            const Vec3 p2 = triangles[k].positions[2];
            const Vec3 m01 = midpointOnSphere(p0, p1);
            const Vec3 m12 = midpointOnSphere(p1, p2);
            const Vec3 m02 = midpointOnSphere(p0, p2);
            setCorners(triangles[filled], p0, m01, m02);
            setCorners(triangles[filled + 1], m01, p1, m12);
            setCorners(triangles[filled + 2], m12, p2, m02);
            filled += 3;
            setCorners(triangles[k], m01, m12, m02);
        }
    }
    for (int k = 0; k < triangleCount; ++k) {
        for (int c = 0; c < 3; ++c) {
            triangles[k].texCoords[c] = sphereTexCoord(triangles[k].positions[c]);
        }
    }
    return true;
}

// The only triangle mesh is the unit sphere, where a corner's position is its normal.
void TriangleMesh::emitVertices() const {
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < triangleCount; ++k) {
        const MeshTriangle& face = triangles[k];
        for (int c = 0; c < 3; ++c) {
            const Vec3& p = face.positions[c];
            glNormal3f(p.x, p.y, p.z);
            glExt.multiTexCoord2f(GL_TEXTURE0_ARB, face.texCoords[c].x, face.texCoords[c].y);
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
}

float TriangleMesh::farthestVertex() const {
    float farthest = 0.0f;
    for (int k = 0; k < triangleCount; ++k) {
        for (const Vec3& p : triangles[k].positions) {
            farthest = std::max(farthest, p.length());
        }
    }
    return farthest;
}
