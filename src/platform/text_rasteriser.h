#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Resolves a face name such as "Arial Bold" through fontconfig (family "Arial", bold; then any
// bold sans-serif; then whatever fontconfig offers) and opens it with FreeType. False when no
// usable font exists; `error` then says what was looked for, ready for one line on stderr.
// On Windows GDI's font mapper resolves the name and stands in for a face it lacks, so the
// look-up fails only when no font at all can be realised.
// The shell calls this once before any text is drawn; the font stays open for the run.
bool findFont(const char* faceName, std::string& error);

// Draws `text` white on black with grey antialiasing into a width x height bitmap: the font's
// cell (ascent plus descent) is fontHeight pixels, the cell's top-left corner at the bitmap's
// top-left corner, one line, cut at the edges. `out` receives width * height pixels of four
// bytes (blue, green, red, 0), bottom row first. Bytes above 127 are Latin-1 (on Windows the
// system's ANSI code page, as the show drew them; Western Europe's 1252 agrees with Latin-1
// from 0xA0 up). Heights below 1 draw nothing. False when no font could be found; the bitmap is
// then all black.
bool rasteriseText(int fontHeight, const char* text, const char* faceName, uint8_t* out, int width,
                   int height);

}  // namespace platform
