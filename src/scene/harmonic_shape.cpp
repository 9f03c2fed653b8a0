#include "scene/harmonic_shape.h"

#include "exact_math/integer_power.h"
#include "exact_math/sine_cosine.h"

Vec3 harmonicPoint(double theta, double phi, const HarmonicShape& shape) {
    const double radius = exactPow(exactSin(shape.phiSinFreq * phi), shape.phiSinPow) +
                          exactPow(exactCos(shape.phiCosFreq * phi), shape.phiCosPow) +
                          exactPow(exactSin(shape.thetaSinFreq * theta), shape.thetaSinPow) +
                          exactPow(exactCos(shape.thetaCosFreq * theta), shape.thetaCosPow);
    const double sinPhi = exactSin(phi);
    return {static_cast<float>(radius * sinPhi * exactCos(theta)),
            static_cast<float>(radius * exactCos(phi)),
            static_cast<float>(radius * sinPhi * exactSin(theta))};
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
