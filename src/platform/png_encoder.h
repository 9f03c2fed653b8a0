#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

// Encodes 8-bit RGBA rows, top row first, as a PNG image into `file` through the system's image
// library (libpng; the Windows Imaging Component on Windows). False when the library or the
// writing failed; errno then tells a failed write.
bool encodePng(std::FILE* file, int width, int height, const uint8_t* rgba);

}  // namespace platform
