#include <gtest/gtest.h>

#include <cmath>

#include "scene/harmonic_shape.h"
#include "scene/quad_mesh.h"
#include "scene/triangle_mesh.h"

namespace {

void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(HarmonicShape, DefaultShapeAtThePoleStandsOnY) {
    // r = sin(0)^3 + cos(0)^6 + sin(0)^3 + cos(0)^0 = 2.
    expectVec(harmonicPoint(0.0, 0.0, HarmonicShape{}), {0, 2, 0});
}

TEST(HarmonicShape, NegativeRadiusFallsOnTheOtherSide) {
    // r = sin(0) + cos(phi) + sin(theta) + cos(theta): at theta = 3 pi / 2, phi = pi / 2 only
    // sin(theta) = -1 is left, so the point on the azimuth towards -z lands at +z.
    const HarmonicShape shape{0, 1, 1, 1, 1, 1, 1, 1};
    expectVec(harmonicPoint(1.5 * 3.14159265358979, 0.5 * 3.14159265358979, shape), {0, 0, 1});
}

TEST(HarmonicShape, CoincidentPointsGiveAZeroNormal) {
    const Vec3 p(1, 2, 3);
    const Vec3 n = faceNormal(p, p, {1, 3, 3});
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
}

TEST(QuadMesh, ZeroExponentsMakeASphereOfRadiusFourWithOutwardNormals) {
    const HarmonicShape shape{1, 0, 1, 0, 1, 0, 1, 0};
    QuadMesh mesh;
    mesh.buildHarmonic(12, &shape);
    ASSERT_EQ(mesh.quadCount, 144);
    for (int q = 0; q < mesh.quadCount; ++q) {
        for (int c = 0; c < 4; ++c) {
            const Vec3& p = mesh.quads[q].positions[c];
            const Vec3& n = mesh.quads[q].normals[c];
            EXPECT_NEAR(p.length(), 4.0f, 1e-5f);
            ASSERT_TRUE(isFinite(n));
            // At the poles the azimuth step does not move the point: the normal vanishes.
            if (std::fabs(p.y) > 3.999f) {
                EXPECT_LT(n.length(), 1e-6f) << "quad " << q << " corner " << c;
            } else {
                EXPECT_GT(n.dot(p) / 4.0f, 0.99f) << "quad " << q << " corner " << c;
                EXPECT_NEAR(n.length(), 1.0f, 1e-5f);
            }
        }
    }
}

TEST(QuadMesh, OneSegmentSpansTheWholeSurface) {
    QuadMesh mesh;
    mesh.buildHarmonic(1);
    ASSERT_EQ(mesh.quadCount, 1);
    const MeshQuad& quad = mesh.quads[0];
    // Corners (theta, phi): (0, 0), (2 pi, 0), (2 pi, pi), (0, pi), as (theta / 2 pi, phi / pi).
    const Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int c = 0; c < 4; ++c) {
        expectVec(quad.texCoords[c], corners[c]);
    }
    // Default shape: r = 2 at both poles (cos^6 of 0 and of 5 pi is 1).
    expectVec(quad.positions[0], {0, 2, 0});
    expectVec(quad.positions[1], {0, 2, 0});
    expectVec(quad.positions[2], {0, -2, 0});
    expectVec(quad.positions[3], {0, -2, 0});
}

TEST(QuadMesh, QuadsRunAzimuthOuterAndPolarInner) {
    QuadMesh mesh;
    mesh.buildHarmonic(4);
    // Quad i * 4 + j starts at theta = i * pi / 2, phi = j * pi / 4.
    expectVec(mesh.quads[2 * 4 + 1].texCoords[0], {0.5f, 0.25f, 0});
    expectVec(mesh.quads[2 * 4 + 1].texCoords[2], {0.75f, 0.5f, 0});
}

TEST(SphereTexCoord, MapsTheArcSinesOntoTheUnitSquare) {
    expectVec(sphereTexCoord({0, 0, 1}), {0.5f, 0.5f, 0});
    expectVec(sphereTexCoord({1, 0, 0}), {1.0f, 0.5f, 0});
    expectVec(sphereTexCoord({0, -1, 0}), {0.5f, 0.0f, 0});
}

TEST(TriangleMesh, NoLevelsIsTheOctahedronWithoutTextureCoordinates) {
    TriangleMesh mesh;
    ASSERT_TRUE(mesh.buildSphere(0));
    ASSERT_EQ(mesh.triangleCount, 8);
    const float s = 1.0f / std::sqrt(2.0f);
    const Vec3 zp(0, 0, 1), zn(0, 0, -1);
    const Vec3 e0(-s, -s, 0), e1(s, -s, 0), e2(s, s, 0), e3(-s, s, 0);
    const Vec3 faces[8][3] = {{zp, e1, e2}, {zp, e2, e3}, {zp, e3, e0}, {zp, e0, e1},
                              {zn, e2, e1}, {zn, e3, e2}, {zn, e0, e3}, {zn, e1, e0}};
    for (int k = 0; k < 8; ++k) {
        for (int c = 0; c < 3; ++c) {
            expectVec(mesh.triangles[k].positions[c], faces[k][c]);
            expectVec(mesh.triangles[k].texCoords[c], {0, 0, 0}, 0.0f);
        }
    }
}

TEST(TriangleMesh, OneLevelKeepsTheMiddleTrianglesFirst) {
    TriangleMesh mesh;
    ASSERT_TRUE(mesh.buildSphere(1));
    ASSERT_EQ(mesh.triangleCount, 32);
    // Face 0 was (zp, e1, e2). Its middle triangle (m01, m12, m02) stays at index 0, its
    // corner triangles go to 8, 9 and 10.
    const float s = 1.0f / std::sqrt(2.0f);
    const float h = 1.0f / std::sqrt(2.0f);  // (0.5 s, -0.5 s, 0.5) has length 1 / sqrt(2)
    const Vec3 m01(0.5f * s / h, -0.5f * s / h, 0.5f / h);
    const Vec3 m12(1, 0, 0);
    const Vec3 m02(0.5f * s / h, 0.5f * s / h, 0.5f / h);
    expectVec(mesh.triangles[0].positions[0], m01);
    expectVec(mesh.triangles[0].positions[1], m12);
    expectVec(mesh.triangles[0].positions[2], m02);
    expectVec(mesh.triangles[8].positions[0], {0, 0, 1});
    expectVec(mesh.triangles[8].positions[1], m01);
    expectVec(mesh.triangles[8].positions[2], m02);
    expectVec(mesh.triangles[9].positions[1], {s, -s, 0});
    expectVec(mesh.triangles[10].positions[1], {s, s, 0});
    // asin is steep near 1: the normalized corner falls a rounding short of x = 1.
    expectVec(mesh.triangles[0].texCoords[1], {1.0f, 0.5f, 0}, 1e-3f);
}

TEST(TriangleMesh, FourLevelsLieOnTheUnitSphere) {
    TriangleMesh mesh;
    ASSERT_TRUE(mesh.buildSphere(4));
    ASSERT_EQ(mesh.triangleCount, 2048);
    for (int k = 0; k < mesh.triangleCount; ++k) {
        const MeshTriangle& face = mesh.triangles[k];
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(face.positions[c].length(), 1.0f, 1e-6f);
            ASSERT_TRUE(isFinite(face.texCoords[c])) << "face " << k << " corner " << c;
        }
        // Counter-clockwise from outside: the face normal points away from the centre.
        Vec3 n;
        n.cross(face.positions[1].minus(face.positions[0]),
                face.positions[2].minus(face.positions[0]));
        EXPECT_GT(n.dot(face.positions[0]), 0.0f) << "face " << k;
    }
}

TEST(TriangleMesh, RejectsNegativeLevels) {
    TriangleMesh mesh;
    EXPECT_FALSE(mesh.buildSphere(-1));
    EXPECT_EQ(mesh.triangleCount, 0);
}

}  // namespace
