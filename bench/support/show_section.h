#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// Frames of the whole show from firstMs up to endMs, every effect drawn as scripted and each
// frame finished by the driver, over and over. The show is built once per process and its
// timeline advanced to the section's start; the section's own events are not replayed.
void runShowSection(benchmark::State& state, uint32_t firstMs, uint32_t endMs);
