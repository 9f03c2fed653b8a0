#include "effects/fog_world_effect.h"

#include <cmath>

#include "gfx/gl.h"
#include "gfx/texture.h"
#include "scene/branch.h"
#include "scene/camera.h"
#include "scene/harmonic_shape.h"
#include "scene/mesh_node.h"
#include "scene/quad_mesh.h"
#include "scene/scene.h"
#include "scene/triangle_mesh.h"
#include "texgen/noise_textures.h"
#include "texgen/random_sequence.h"
#include "texgen/texture_upload.h"

namespace {
// A ribbed spindle about y, radius 1 + cos^5(3 phi).
constexpr HarmonicShape tentacleShape{0, 2, 3, 5, 0, 5, 3, 0};
// Radius 2 + sin(2 phi) + sin^3(2 theta).
constexpr HarmonicShape bodyShape{2, 1, 0, 4, 2, 3, 0, 0};

constexpr std::array<Vec3, FogWorldEffect::bodyCount> bodyPositions{
    {{10.0f, 5.0f, -3.0f}, {-5.0f, 5.0f, -26.0f}, {15.0f, 5.0f, -46.0f}}};
// Branch 2 shares branch 1's seed, so the two start with the same bend.
constexpr std::array<uint32_t, FogWorldEffect::bodyCount> branchSeeds{234342, 234341, 234341};
constexpr float tentacleSpacing = 2.0f;
constexpr float bodyHeight = 5.0f;

// The swaying camera's eye; it looks at (-7, 5, 0) through the column-layout lookAt, which
// turns the view the opposite way from the usual look-at and so frames the bodies on the right.
Vec3 eyeAt(double t) {
    return {static_cast<float>(3.0 * std::cos(0.0005 * t) - 2.0),
            static_cast<float>(5.0 + 3.0 * std::sin(0.001 * t)), 20.0f};
}

// The slow sines that bob, tilt and curl the world. The divisions by 130, 60, 150, 30 and 120
// are the stored factors below; spin and b1 to b5 are kept as floats, b6 is not.
struct Motion {
    explicit Motion(double t) {
        const float s = static_cast<float>(0.04 * t);
        const double w = 0.02 * (0.04 * t);
        const double k = 0.025 * s;
        spin = static_cast<float>(360.0 * std::sin(w));
        b1 = static_cast<float>(200.0 * std::sin(0.0125 * s + 3.1) + 100.0 * std::sin(w + 0.5));
        b2 = static_cast<float>(180.0 * std::sin(0.01 * s + 1.1) + 90.0 * std::sin(w + 0.8));
        b3 = static_cast<float>(140.0 * std::sin(k + 0.2) +
                                200.0 * std::sin(s * 0.007692307692307693 + 0.3));
        b4 = static_cast<float>(
            180.0 * (std::sin(s * 0.016666666666666666 + 2.2) + std::sin(0.00625 * s + 2.3)));
        b5 = static_cast<float>(190.0 * std::sin(k + 4.2) +
                                120.0 * std::sin(s * 0.006666666666666667 + 1.3));
        b6 = 150.0 * std::sin(s * 0.03333333333333333 + 1.0) +
             90.0 * std::sin(s * 0.008333333333333333 + 3.3);
    }

    float spin, b1, b2, b3, b4, b5;
    double b6;
};

struct BodyPose {
    double lift;
    double angleX, angleY, angleZ;
};

struct Curl {
    double bend, bendSecondHalf;
};
}  // namespace

FogWorldEffect::Branches FogWorldEffect::makeBranches(RandomSequence& sequence) {
    Branches branches;
    for (int k = 0; k < bodyCount; ++k) {
        branches[k] = std::make_unique<Branch>(1, branchSeeds[k], sequence);
    }
    return branches;
}

FogWorldEffect::Parts FogWorldEffect::generateParts(Branches branches) {
    Parts parts;
    parts.branches = std::move(branches);
    parts.tentacleMesh = std::make_unique<QuadMesh>();
    parts.tentacleMesh->buildHarmonic(40, &tentacleShape);
    parts.bodyMesh = std::make_unique<QuadMesh>();
    parts.bodyMesh->buildHarmonic(64, &bodyShape);
    parts.cloudTexels = turbulenceTexels(64, 64, 4, 4.0, 4.0, 2.3f);
    parts.spotTexels = radialNoiseTexels(64, 64, 4, 5.0f, 0.5f, false);
    parts.skyTexels = turbulenceTexels(512, 512, 4, 4.0, 4.0, 1.0f);
    return parts;
}

FogWorldEffect::FogWorldEffect() : FogWorldEffect(generateParts(makeBranches(processRandom()))) {}

FogWorldEffect::FogWorldEffect(Parts parts) {
    tentacleMesh = std::move(parts.tentacleMesh);
    tentacleMesh->compileDrawList();
    cloudTexture = makeColourTexture(64);
    uploadTurbulence(*cloudTexture, parts.cloudTexels);
    spotTexture = makeColourTexture(64);
    uploadTexels(*spotTexture, parts.spotTexels.data());
    skyTexture = makeColourTexture(512);
    uploadTurbulence(*skyTexture, parts.skyTexels);
    skyMesh = std::make_unique<TriangleMesh>();
    skyMesh->buildSphere(4);
    skyMesh->compileDrawList();
    scene = std::make_unique<Scene>();
    // The seams of the tentacles' quads let a back face through at a few pixels a frame
    // (about 0.0005 % of them, within what two software rasterisers disagree on); culling
    // halves the triangles the driver sets up.
    scene->cullBackFaces = true;
    bodyMesh = std::move(parts.bodyMesh);
    bodyMesh->compileDrawList();

    MeshNode bodyTemplate;
    bodyTemplate.baseTexture = cloudTexture.get();
    bodyTemplate.envTexture = spotTexture.get();
    bodyTemplate.programIndex = 0;
    bodyTemplate.quadMesh = bodyMesh.get();
    for (int k = 0; k < bodyCount; ++k) {
        bodies[k] = std::make_unique<MeshNode>(bodyTemplate);
        bodies[k]->position = bodyPositions[k];
        scene->nodes[k] = bodies[k].get();
    }

    tentacleTemplate = std::make_unique<MeshNode>();
    tentacleTemplate->quadMesh = tentacleMesh.get();
    tentacleTemplate->baseTexture = cloudTexture.get();
    tentacleTemplate->envTexture = spotTexture.get();
    tentacleTemplate->programIndex = 0;

    branches = std::move(parts.branches);
    std::array<BranchSegmentNode*, bodyCount> roots{};
    for (int k = 0; k < bodyCount; ++k) {
        branches[k]->setTemplate(tentacleTemplate.get(), 0, tentacleSpacing);
        branches[k]->elements[0].segmentCount = tentacleSegments;
        roots[k] = branches[k]->buildNodes();
    }
    // Upside down: the tentacles hang along -y. Segments draw with their body's programs.
    for (int k = 0; k < bodyCount; ++k) {
        roots[k]->setRotation(0.0f, 0.0f, 180.0f);
        bodies[k]->setChild(roots[k], 0);
    }
}

FogWorldEffect::~FogWorldEffect() = default;

void FogWorldEffect::render(uint32_t timeMs) {
    const double t = timeMs;
    const Vec3 eye = eyeAt(t);
    setDefaultProjection();
    lookAt(eye.x, eye.y, eye.z, -7.0, 5.0, 0.0, 0.0, 1.0, 0.0);
    drawSky(t);
    pose(t);
    glColor4f(0.96f, 0.6f, 0.12f, 1.0f);
    scene->render();
}

// The eye, near the top of the dome, sees its faces from inside; the clouds drift along t and
// repeat five times over it. The fog is never switched off again: it reaches only the dome.
void FogWorldEffect::drawSky(double t) {
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, skyTexture->glName);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(0.0f, static_cast<float>(0.0002 * t), 0.0f);
    glScalef(5.0f, 5.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);

    const GLfloat fogColour[] = {0.44f, 0.44f, 0.75f, 1.0f};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour);
    glFogf(GL_FOG_DENSITY, 0.35f);
    glFogf(GL_FOG_START, 300.0f);
    glFogf(GL_FOG_END, 850.0f);
    glEnable(GL_FOG);

    glTranslatef(0.0f, -750.0f, 0.0f);
    glScalef(800.0f, 800.0f, 800.0f);
    glColor4f(0.34f, 0.34f, 0.65f, 1.0f);
    skyMesh->draw();

    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

// Curls and body motion from the absolute time; the bodies do not wobble.
void FogWorldEffect::pose(double t) {
    const Motion m(t);
    const std::array<Curl, bodyCount> curls{{{m.b1, m.b6}, {m.b2, m.b4}, {m.b5, m.b1}}};
    const std::array<BodyPose, bodyCount> poses{{
        {0.01 * m.spin, 0.1 * m.b4, 0.01 * m.b5, 0.1 * m.b3},
        {0.01 * m.b1, 0.01 * m.b6, 0.1 * m.b2, 0.01 * m.b1},
        {0.01 * m.b2, 0.01 * m.b2, 0.1 * m.b5, 0.1 * m.b6},
    }};
    for (int k = 0; k < bodyCount; ++k) {
        BranchElement& element = branches[k]->elements[0];
        element.bend = static_cast<float>(curls[k].bend);
        element.bendSecondHalf = static_cast<float>(curls[k].bendSecondHalf);
        MeshNode& body = *bodies[k];
        body.position.y = static_cast<float>(bodyHeight + poses[k].lift);
        body.setRotation(static_cast<float>(poses[k].angleX), static_cast<float>(poses[k].angleY),
                         static_cast<float>(poses[k].angleZ));
    }
}
