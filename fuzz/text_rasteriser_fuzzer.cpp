// Arbitrary words at arbitrary font heights into bitmaps of the sizes the show uses and others.
// Bytes: font height (two, little-endian, signed), bitmap size code, then the word.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text_rasteriser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const int fontHeight = static_cast<int16_t>(data[0] | (data[1] << 8));
    const int width = 16 << (data[2] % 7);  // 16 to 1024
    const int height = 16 << ((data[2] / 7) % 7);
    const std::string word(reinterpret_cast<const char*>(data + 3), size - 3);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    platform::rasteriseText(fontHeight, word.c_str(), "Arial Bold", pixels.data(), width, height);
    return 0;
}
