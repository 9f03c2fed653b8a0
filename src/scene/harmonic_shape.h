#pragma once

#include <cstdint>

#include "scene/vec3.h"

// Exponents and frequencies of a closed harmonic surface in spherical coordinates. The radius
// at azimuth theta and polar angle phi is
//   sin(phiSinFreq phi)^phiSinPow + cos(phiCosFreq phi)^phiCosPow
//   + sin(thetaSinFreq theta)^thetaSinPow + cos(thetaCosFreq theta)^thetaCosPow.
// The defaults give cos^6(5 phi) + sin^3(5 theta) + 1.
struct HarmonicShape {
    int32_t phiSinFreq = 0;
    int32_t phiSinPow = 3;
    int32_t phiCosFreq = 5;
    int32_t phiCosPow = 6;
    int32_t thetaSinFreq = 5;
    int32_t thetaSinPow = 3;
    int32_t thetaCosFreq = 5;
    int32_t thetaCosPow = 0;
};

// The surface point at azimuth theta (about y, in the x-z plane) and polar angle phi (from +y),
// both in radians. A negative radius puts the point on the opposite side of the origin.
Vec3 harmonicPoint(double theta, double phi, const HarmonicShape& shape);

// harmonicPoint's terms of the polar angle alone and of the azimuth alone, for grids that meet
// each angle at many points: harmonicPoint(azimuthTerms(theta, shape), polarTerms(phi, shape))
// is harmonicPoint(theta, phi, shape), bit for bit.
struct PolarTerms {
    double radius;  // sin(phiSinFreq phi)^phiSinPow + cos(phiCosFreq phi)^phiCosPow
    double sine;
    double cosine;
};
struct AzimuthTerms {
    double sineRadius;    // sin(thetaSinFreq theta)^thetaSinPow
    double cosineRadius;  // cos(thetaCosFreq theta)^thetaCosPow
    double sine;
    double cosine;
};
PolarTerms polarTerms(double phi, const HarmonicShape& shape);
AzimuthTerms azimuthTerms(double theta, const HarmonicShape& shape);
Vec3 harmonicPoint(const AzimuthTerms& azimuth, const PolarTerms& polar);

// Unit normal of the face spanned from p towards the two neighbours; coincident points give a
// zero normal, never NaN.
Vec3 faceNormal(const Vec3& p, const Vec3& alongTheta, const Vec3& alongPhi);
