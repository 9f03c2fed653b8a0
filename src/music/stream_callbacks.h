#pragma once

#include <cstdint>

// The five callbacks through which the loader reads every song byte.
using StreamOpen = void* (*)(const char* name);
using StreamClose = void (*)(void* stream);
using StreamRead = int (*)(void* destination, int byteCount, void* stream);
// origin: 0 from the start, 1 from the current position, 2 from the end.
using StreamSeek = void (*)(void* stream, int offset, uint8_t origin);
using StreamTell = int (*)(void* stream);

struct StreamCallbacks {
    StreamOpen open;
    StreamClose close;
    StreamRead read;
    StreamSeek seek;
    StreamTell tell;
};

// Installs the five callbacks when all are non-null; any null clears all five.
void setStreamCallbacks(StreamOpen open, StreamClose close, StreamRead read, StreamSeek seek,
                        StreamTell tell);
// The installed callbacks, or null when none are.
const StreamCallbacks* streamCallbacks();
