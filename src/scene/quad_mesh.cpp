#include "scene/quad_mesh.h"

#include <algorithm>
#include <vector>

#include "gfx/extensions.h"
#include "gfx/gl.h"
#include "texgen/split_across_threads.h"

namespace {
// 2 pi, pi, 1 / (2 pi) and 1 / pi with pi taken as 3.14159265358979.
constexpr double fullTurn = 6.28318530717958;
constexpr double halfTurn = 3.14159265358979;
constexpr double perFullTurn = 0.15915494307111402;
constexpr double perHalfTurn = 0.318309886183791;

// The angles of grid step `index` along one axis: its two edges, and each a tenth of a step on
// for the normals' forward differences.
struct StepAngles {
    double edge[2];
    double nudged[2];
};

StepAngles stepAngles(int index, double step) {
    const double first = index * step;
    const double second = first + step;
    return {{first, second}, {first + 0.1 * step, second + 0.1 * step}};
}

struct PolarStep {
    StepAngles angles;
    PolarTerms edge[2];
    PolarTerms nudged[2];
};

// Corners counter-clockwise from (first azimuth, first polar angle): which edge of each step.
constexpr int cornerAzimuthEdge[4] = {0, 1, 1, 0};
constexpr int cornerPolarEdge[4] = {0, 0, 1, 1};
}  // namespace

void QuadMesh::buildHarmonic(int segments, const HarmonicShape* shape) {
    const HarmonicShape form = shape ? *shape : HarmonicShape{};
    quadCount = segments * segments;
    quads = std::make_unique<MeshQuad[]>(quadCount);
    const double thetaStep = fullTurn / segments;
    const double phiStep = halfTurn / segments;
    // Every point the quads take lies at an edge of its steps or a tenth of a step on, so the
    // surface's terms of each angle are worked out once per step rather than at every point.
    std::vector<PolarStep> polar(segments);
    for (int j = 0; j < segments; ++j) {
        PolarStep& step = polar[j];
        step.angles = stepAngles(j, phiStep);
        for (int e = 0; e < 2; ++e) {
            step.edge[e] = polarTerms(step.angles.edge[e], form);
            step.nudged[e] = polarTerms(step.angles.nudged[e], form);
        }
    }
    // Each azimuth step's quads depend on nothing else, so the steps are built in parallel.
    splitAcrossThreads(segments, 0, [&](int firstStep, int endStep) {
        for (int i = firstStep; i < endStep; ++i) {
            const StepAngles theta = stepAngles(i, thetaStep);
            AzimuthTerms edge[2];
            AzimuthTerms nudged[2];
            for (int e = 0; e < 2; ++e) {
                edge[e] = azimuthTerms(theta.edge[e], form);
                nudged[e] = azimuthTerms(theta.nudged[e], form);
            }
            for (int j = 0; j < segments; ++j) {
                const PolarStep& phi = polar[j];
                MeshQuad& quad = quads[i * segments + j];
                for (int c = 0; c < 4; ++c) {
                    const int a = cornerAzimuthEdge[c];
                    const int p = cornerPolarEdge[c];
                    const Vec3 point = harmonicPoint(edge[a], phi.edge[p]);
                    quad.positions[c] = point;
                    quad.normals[c] = faceNormal(point, harmonicPoint(nudged[a], phi.edge[p]),
                                                 harmonicPoint(edge[a], phi.nudged[p]));
                    quad.texCoords[c] =
                        Vec3(static_cast<float>(theta.edge[a] * perFullTurn),
                             static_cast<float>(phi.angles.edge[p] * perHalfTurn), 0.0f);
                }
            }
        }
    });
}

// Unit 0 is named explicitly: a node with an environment texture leaves unit 1 active.
void QuadMesh::emitVertices() const {
    glBegin(GL_QUADS);
    for (int q = 0; q < quadCount; ++q) {
        const MeshQuad& quad = quads[q];
        for (int c = 0; c < 4; ++c) {
            glNormal3f(quad.normals[c].x, quad.normals[c].y, quad.normals[c].z);
            glExt.multiTexCoord2f(GL_TEXTURE0_ARB, quad.texCoords[c].x, quad.texCoords[c].y);
            glVertex3f(quad.positions[c].x, quad.positions[c].y, quad.positions[c].z);
        }
    }
    glEnd();
}

float QuadMesh::farthestVertex() const {
    float farthest = 0.0f;
    for (int q = 0; q < quadCount; ++q) {
        for (const Vec3& p : quads[q].positions) {
            farthest = std::max(farthest, p.length());
        }
    }
    return farthest;
}
