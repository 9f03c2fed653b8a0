#include <array>

#include "fluid/fluid_volume.h"
#include "gfx/extensions.h"

namespace {

struct BoxFace {
    std::array<int, 4> corners;  // counter-clockwise seen from outside
    Vec3 normal;
};

const std::array<Vec3, 8> boxCorners{{
    {0, 0, 0},
    {1, 0, 0},
    {1, 1, 0},
    {0, 1, 0},
    {0, 0, 1},
    {1, 0, 1},
    {1, 1, 1},
    {0, 1, 1},
}};

const std::array<BoxFace, 6> boxFaces{{
    {{1, 0, 3, 2}, {0, 0, -1}},
    {{4, 5, 6, 7}, {0, 0, 1}},
    {{5, 1, 2, 6}, {1, 0, 0}},
    {{0, 4, 7, 3}, {-1, 0, 0}},
    {{7, 6, 2, 3}, {0, 1, 0}},
    {{0, 1, 5, 4}, {0, -1, 0}},
}};

// The box corner nearest the eye under the current modelview; on a tie the higher-numbered.
int nearestCorner() {
    float m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    float best = 1000.0f;
    int nearest = 0;
    for (int n = 0; n < 8; ++n) {
        const Vec3 p = boxCorners[n].minus(Vec3(0.5f, 0.5f, 0.5f));
        const Vec3 eye(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                       m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                       m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
        if (eye.length() <= best) {
            best = eye.length();
            nearest = n;
        }
    }
    return nearest;
}

bool faceHasCorner(const BoxFace& face, int corner) {
    for (int c : face.corners) {
        if (c == corner) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The far faces, the vapour, then the near faces, each blended over what lies behind it.
void FluidVolume::render() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    lightDir.set(4.0f, 10.0f, 4.0f);
    computeShading();
    glEnable(GL_LIGHTING);
    drawBox(0);
    glDisable(GL_LIGHTING);
    drawSlices();
    glEnable(GL_LIGHTING);
    drawBox(1);
    glPopMatrix();
}

// Brightness from the density gradient against lightDir, which lives in the volume's frame and
// turns with it: 0.8 where the density is flat, 0.3 to 1.3 across a unit gradient.
void FluidVolume::computeShading() {
    lightDir.normalize();
    const int n = gridSize;
    const int s = stride;
    const int plane = s * s;
    const float* d = density.data();
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int c = 1 + s * j + plane * k, end = c + n; c < end; ++c) {
                Vec3 outwards(d[c - 1] - d[c + 1], d[c - s] - d[c + s],
                              d[c - plane] - d[c + plane]);
                outwards.normalize();
                shade[c] = (outwards.dot(lightDir) + 1.0f) * 0.5f + 0.3f;
            }
        }
    }
}

// Shade and density of the interior as luminance and alpha of the texture's first n x n x n
// texels, then 4n quads stacked along the cube's z, back to front: the effect's tilt keeps
// the cube's +z towards the viewer. Leaves depth writes off.
void FluidVolume::drawSlices() {
    const int n = gridSize;
    for (int k = 1; k <= n; ++k) {
        for (int j = 1; j <= n; ++j) {
            for (int i = 1; i <= n; ++i) {
                const int texel = ((k - 1) * texSize + (j - 1)) * texSize + (i - 1);
                texStaging[2 * texel] = shade[cellIndex(i, j, k)];
                texStaging[2 * texel + 1] = density[cellIndex(i, j, k)];
            }
        }
    }
    glBindTexture(GL_TEXTURE_3D, texture);
    glExt.texSubImage3D(GL_TEXTURE_3D, 0, 0, 0, 0, texSize, texSize, n, texFormat, texType,
                        texStaging.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslatef(-0.5f, -0.5f, -0.5f);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_3D);
    glBindTexture(GL_TEXTURE_3D, texture);
    const float g = static_cast<float>(n) / static_cast<float>(texSize);
    const float step = 1.0f / static_cast<float>(4 * n);
    glColor4f(1.0f, 1.0f, 1.0f, 0.25f);
    glBegin(GL_QUADS);
    for (int s = 1; s <= 4 * n; ++s) {
        const float z = static_cast<float>(s) * step;
        const float r = z * g;
        glTexCoord3f(0.0f, 0.0f, r);
        glVertex3f(0.0f, 0.0f, z);
        glTexCoord3f(g, 0.0f, r);
        glVertex3f(1.0f, 0.0f, z);
        glTexCoord3f(g, g, r);
        glVertex3f(1.0f, 1.0f, z);
        glTexCoord3f(0.0f, g, r);
        glVertex3f(0.0f, 1.0f, z);
    }
    glEnd();
    glDisable(GL_TEXTURE_3D);
    glDisable(GL_BLEND);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The faces take colour and alpha from the material and light 0 (lighting is on and the
// material never tracks the current colour); the colour set here stays current afterwards.
// Leaves blending on.
void FluidVolume::drawBox(int side) {
    const int nearest = nearestCorner();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 0.0f, 1.0f, 0.1f);
    glTranslatef(-0.5f, -0.5f, -0.5f);
    glBegin(GL_QUADS);
    for (const BoxFace& face : boxFaces) {
        const bool towardsViewer = faceHasCorner(face, nearest);
        if ((side == 0 && !towardsViewer) || (side == 1 && towardsViewer)) {
            glNormal3f(face.normal.x, face.normal.y, face.normal.z);
            for (int c : face.corners) {
                glVertex3f(boxCorners[c].x, boxCorners[c].y, boxCorners[c].z);
            }
        }
    }
    glEnd();
    glTranslatef(0.5f, 0.5f, 0.5f);
}
