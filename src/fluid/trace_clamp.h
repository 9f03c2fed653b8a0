#pragma once

// A back-traced position kept within [0.5, high], high being n + 0.5: the interpolation then
// reads only cells 0 to n + 1 along that axis.
inline float clampTrace(float position, float high) {
    return position < 0.5f ? 0.5f : (position > high ? high : position);
}
