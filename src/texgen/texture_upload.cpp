#include "texgen/texture_upload.h"

void uploadTexels(const Texture& texture, const uint8_t* texels) {
    glBindTexture(texture.target, texture.glName);
    glTexImage2D(texture.target, 0, static_cast<GLint>(texture.format), texture.width,
                 texture.height, 0, texture.format, GL_UNSIGNED_BYTE, texels);
}
