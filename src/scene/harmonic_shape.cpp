#include "scene/harmonic_shape.h"

#include <cmath>

Vec3 harmonicPoint(double theta, double phi, const HarmonicShape& shape) {
    const double radius = std::pow(std::sin(shape.phiSinFreq * phi), shape.phiSinPow) +
                          std::pow(std::cos(shape.phiCosFreq * phi), shape.phiCosPow) +
                          std::pow(std::sin(shape.thetaSinFreq * theta), shape.thetaSinPow) +
                          std::pow(std::cos(shape.thetaCosFreq * theta), shape.thetaCosPow);
    const double sinPhi = std::sin(phi);
    return {static_cast<float>(radius * sinPhi * std::cos(theta)),
            static_cast<float>(radius * std::cos(phi)),
            static_cast<float>(radius * sinPhi * std::sin(theta))};
}

Vec3 faceNormal(const Vec3& p, const Vec3& alongTheta, const Vec3& alongPhi) {
    Vec3 towardsTheta = alongTheta.minus(p);
    Vec3 towardsPhi = alongPhi.minus(p);
    towardsTheta.normalize();
    towardsPhi.normalize();
    Vec3 normal;
    normal.cross(towardsTheta, towardsPhi);
    normal.normalize();
    return normal;
}
