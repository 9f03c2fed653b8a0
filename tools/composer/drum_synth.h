#pragma once

#include <cstdint>
#include <vector>

// One-shot drum sounds, made at 44100 frames per second, ending in silence.
namespace composer::drums {

constexpr double rate = 44100;

std::vector<std::int16_t> kick();
std::vector<std::int16_t> clap();
std::vector<std::int16_t> hat();

}  // namespace composer::drums
