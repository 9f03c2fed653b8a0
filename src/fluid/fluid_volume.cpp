#include "fluid/fluid_volume.h"

#include <algorithm>
#include <cmath>

#include "gfx/extensions.h"

FluidVolume::FluidVolume(int n) : gridSize(n), stride(n + 2) {
    const size_t cells = static_cast<size_t>(stride) * stride * stride;
    for (std::vector<float>* array :
         {&velX, &velY, &velZ, &velXSrc, &velYSrc, &velZSrc, &density, &densitySrc, &shade,
          &preparedVelX, &preparedVelY, &preparedVelZ, &preparedDensity}) {
        array->assign(cells, 0.0f);
    }
    texStaging.assign(static_cast<size_t>(texSize) * texSize * texSize * 2, 0.0f);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_3D, texture);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glExt.texImage3D(GL_TEXTURE_3D, 0, static_cast<GLint>(texFormat), texSize, texSize, texSize, 0,
                     texFormat, texType, texStaging.data());
}

void FluidVolume::setTime(uint32_t timeMs) {
    currentMs = static_cast<int>(timeMs);
}

void FluidVolume::reset() {
    clear();
    prevMs = 0;
    simTimeMs = 0.0f;
    accumMs = 0.0f;
}

void FluidVolume::clear() {
    stepPrepared = false;
    for (std::vector<float>* array :
         {&velX, &velY, &velZ, &velXSrc, &velYSrc, &velZSrc, &density, &densitySrc}) {
        std::fill(array->begin(), array->end(), 0.0f);
    }
}

void FluidVolume::step() {
    const int elapsed = currentMs - prevMs;
    prevMs = currentMs;
    const float gathered = accumMs + static_cast<float>(elapsed);
    if (gathered < stepMs) {
        accumMs = gathered;
        return;
    }
    accumMs = gathered - stepMs;
    if (stepPrepared) {
        swapPreparedFields();
        stepPrepared = false;
    } else {
        simulateStep();
    }
    simTimeMs += stepMs;
}

// The source arrays are scratch, fully rewritten by every step, so only the other four fields
// need copying; the step then runs on the copies through the same virtual calls.
void FluidVolume::prepareNextStep() {
    if (stepPrepared) {
        return;
    }
    preparedVelX = velX;
    preparedVelY = velY;
    preparedVelZ = velZ;
    preparedDensity = density;
    swapPreparedFields();
    simulateStep();
    swapPreparedFields();
    stepPrepared = true;
}

void FluidVolume::swapPreparedFields() {
    velX.swap(preparedVelX);
    velY.swap(preparedVelY);
    velZ.swap(preparedVelZ);
    density.swap(preparedDensity);
}

void FluidVolume::simulateStep() {
    for (size_t k = 0; k < density.size(); ++k) {
        velXSrc[k] = velYSrc[k] = velZSrc[k] = 0.0f;
        densitySrc[k] = -0.005f;
    }
    const double simTime = simTimeMs;
    const auto wobbleX = static_cast<float>(0.3 * std::sin(0.005 * simTime + 0.4));
    const auto wobbleZ = static_cast<float>(0.3 * std::sin(0.0033333333333333335 * simTime));
    const int n = gridSize;
    addCentreDensity(static_cast<float>(n * n * n * 0.000006));
    Vec3 force(wobbleX, 1.0f, wobbleZ);
    force.normalize();
    force.scale(30.0f);
    addCentreForce(force);
    const auto dt = static_cast<float>(stepMs * 0.001);
    velocityStep(n, velX.data(), velY.data(), velZ.data(), velXSrc.data(), velYSrc.data(),
                 velZSrc.data(), viscosity, dt);
    densityStep(n, density.data(), densitySrc.data(), velX.data(), velY.data(), velZ.data(),
                diffusion, dt);
}

void FluidVolume::addCentreDensity(float amount) {
    const int m = gridSize / 2;
    for (int k = m - 2; k <= m + 1; ++k) {
        for (int j = 1; j <= 2; ++j) {
            for (int i = m - 2; i <= m + 1; ++i) {
                densitySrc[cellIndex(i, j, k)] = amount * 70.0f;
            }
        }
    }
}

void FluidVolume::addCentreForce(Vec3 force) {
    const int m = gridSize / 2;
    for (int k = m - 2; k <= m + 1; ++k) {
        for (int j = 0; j <= 2; ++j) {
            for (int i = m - 2; i <= m + 1; ++i) {
                const int cell = cellIndex(i, j, k);
                velXSrc[cell] = force.x;
                velYSrc[cell] = force.y;
                velZSrc[cell] = force.z;
            }
        }
    }
}

void FluidVolume::setBoundary(int n, BoundaryKind kind, float* x) {
    const int s = n + 2;
    const int plane = s * s;
    const float signX = kind == BoundaryKind::VelocityX ? -1.0f : 1.0f;
    const float signY = kind == BoundaryKind::VelocityY ? -1.0f : 1.0f;
    const float signZ = kind == BoundaryKind::VelocityZ ? -1.0f : 1.0f;
    for (int b = 1; b <= n; ++b) {
        for (int a = 1; a <= n; ++a) {
            const int faceX = s * a + plane * b;  // (0, a, b)
            x[faceX] = signX * x[faceX + 1];
            x[faceX + n + 1] = signX * x[faceX + n];
            const int faceY = a + plane * b;  // (a, 0, b)
            x[faceY] = signY * x[faceY + s];
            x[faceY + s * (n + 1)] = signY * x[faceY + s * n];
            const int faceZ = a + s * b;  // (a, b, 0)
            x[faceZ] = signZ * x[faceZ + plane];
            x[faceZ + plane * (n + 1)] = signZ * x[faceZ + plane * n];
        }
    }
    // Each corner from its neighbours one step inwards along x, y and z, which are edge cells.
    for (int ck : {0, n + 1}) {
        for (int cj : {0, n + 1}) {
            for (int ci : {0, n + 1}) {
                const int corner = ci + s * cj + plane * ck;
                const int inX = ci == 0 ? 1 : -1;
                const int inY = cj == 0 ? s : -s;
                const int inZ = ck == 0 ? plane : -plane;
                const float sum = x[corner + inX] + x[corner + inY] + x[corner + inZ];
                x[corner] = static_cast<float>(sum * 0.3333333333333333);
            }
        }
    }
}
