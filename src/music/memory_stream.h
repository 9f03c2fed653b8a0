#pragma once

#include <cstdint>

// A read position over a constant block of bytes, the handle of the in-memory callbacks.
struct MemoryStream {
    int size;
    int position;  // never above size after a seek
    const uint8_t* data;
};

// The block that memoryOpen serves: the embedded song, or any bytes a caller keeps alive
// while streams over them are open.
void setMemoryStreamSource(const uint8_t* data, int size);

// The in-memory stream callbacks. memoryOpen ignores the name; memoryClose releases the handle.
void* memoryOpen(const char* name);
void memoryClose(void* stream);
int memoryRead(void* destination, int byteCount, void* stream);
void memorySeek(void* stream, int offset, uint8_t origin);
int memoryTell(void* stream);

// Installs the five in-memory callbacks as the stream callbacks.
void useMemoryStream();
