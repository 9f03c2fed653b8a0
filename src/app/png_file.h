#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA rows, top row first, as a PNG file. The image is written under a temporary
// name and renamed when complete, so a failed write never leaves a file that looks finished.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);
