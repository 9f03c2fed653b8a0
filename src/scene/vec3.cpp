#include "scene/vec3.h"

#include <cmath>

namespace {
// 2^-23, the single-precision machine epsilon.
constexpr float normalizeFloor = 1.1920928955078125e-07f;
}  // namespace

void Vec3::set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

void Vec3::scale(float factor) {
    x *= factor;
    y *= factor;
    z *= factor;
}

void Vec3::normalize() {
    float squared = x * x + y * y + z * z;
    if (squared < normalizeFloor) {
        squared = normalizeFloor;
    }
    scale(1.0f / std::sqrt(squared));
}

float Vec3::dot(const Vec3& v) const {
    return x * v.x + y * v.y + z * v.z;
}

float Vec3::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

void Vec3::cross(const Vec3& a, const Vec3& b) {
    x = a.y * b.z - a.z * b.y;
    y = a.z * b.x - a.x * b.z;
    z = a.x * b.y - a.y * b.x;
}

Vec3 Vec3::minus(const Vec3& v) const {
    return {x - v.x, y - v.y, z - v.z};
}
