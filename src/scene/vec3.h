#pragma once

// Three single-precision floats, laid out as a plain triple (12 bytes) so arrays of them can be
// handed to OpenGL and stored in mesh records.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vec3() = default;
    constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}

    void set(float newX, float newY, float newZ);
    void scale(float factor);
    // Scales to unit length. The squared length is floored at 2^-23, so a zero vector stays zero
    // and a vector shorter than about 3.45e-4 comes out shorter than 1, never NaN.
    void normalize();
    float dot(const Vec3& v) const;
    float length() const;
    // Sets this vector to a x b; the receiver must be neither a nor b.
    void cross(const Vec3& a, const Vec3& b);
    Vec3 minus(const Vec3& v) const;
};

static_assert(sizeof(Vec3) == 12, "mesh records and vertex arrays rely on packed triples");
