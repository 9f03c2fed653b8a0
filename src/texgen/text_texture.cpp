#include "texgen/text_texture.h"

#include <cstdint>
#include <vector>

#include "platform/text_rasteriser.h"
#include "texgen/texture_upload.h"

void renderTextToTexture(Texture& texture, const char* text, int fontHeight) {
    std::vector<uint8_t> pixels(static_cast<size_t>(texture.width) * texture.height * 4);
    platform::rasteriseText(fontHeight, text, titleFaceName, pixels.data(), texture.width,
                            texture.height);
    uploadTexels(texture, pixels.data());
}
