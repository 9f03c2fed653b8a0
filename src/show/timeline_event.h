#pragma once

#include <cstdint>

// One event of the script. Codes above 128 are handed to the target effect's onEvent, which
// gives intParam, floatParam and text its own meaning.
struct TimelineEvent {
    uint32_t timeMs = 0;
    int32_t slot = 0;
    int32_t intParam = 0;
    float floatParam = 0.0f;
    const char* text = nullptr;
    uint8_t command = 0;
};
