#include "scene/harmonic_shape.h"

#include "exact_math/integer_power.h"
#include "exact_math/sine_cosine.h"

PolarTerms polarTerms(double phi, const HarmonicShape& shape) {
    return {exactPow(exactSin(shape.phiSinFreq * phi), shape.phiSinPow) +
                exactPow(exactCos(shape.phiCosFreq * phi), shape.phiCosPow),
            exactSin(phi), exactCos(phi)};
}

AzimuthTerms azimuthTerms(double theta, const HarmonicShape& shape) {
    return {exactPow(exactSin(shape.thetaSinFreq * theta), shape.thetaSinPow),
            exactPow(exactCos(shape.thetaCosFreq * theta), shape.thetaCosPow), exactSin(theta),
            exactCos(theta)};
}

// The radius is summed in the order of the surface's formula, polar terms first.
Vec3 harmonicPoint(const AzimuthTerms& azimuth, const PolarTerms& polar) {
    const double radius = polar.radius + azimuth.sineRadius + azimuth.cosineRadius;
    return {static_cast<float>(radius * polar.sine * azimuth.cosine),
            static_cast<float>(radius * polar.cosine),
            static_cast<float>(radius * polar.sine * azimuth.sine)};
}

Vec3 harmonicPoint(double theta, double phi, const HarmonicShape& shape) {
    return harmonicPoint(azimuthTerms(theta, shape), polarTerms(phi, shape));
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
