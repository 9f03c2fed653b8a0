#pragma once

// The show's song in the XM format, composed and embedded at build time.
extern const unsigned char songData[];
extern const unsigned long songSize;
