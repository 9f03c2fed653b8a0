#pragma once

#include <cstring>
#include <vector>

// Two fields hold the same floats bit for bit (a NaN, a -0 and all).
inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
