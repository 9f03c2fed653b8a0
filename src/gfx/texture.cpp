#include "gfx/texture.h"

namespace {
int bitsPerPixelOf(GLenum format) {
    switch (format) {
        case GL_ALPHA:
            return 8;
        case GL_RGB:
            return 24;
        case GL_RGBA:
            return 32;
        default:
            return 0;
    }
}
}  // namespace

Texture::Texture(int width, int height, GLenum target, GLint internalFormat, GLenum format,
                 GLenum type)
    : width(width),
      height(height),
      format(format),
      bitsPerPixel(bitsPerPixelOf(format)),
      target(target) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glName = name;
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, nullptr);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

std::unique_ptr<Texture> makeColourTexture(int size) {
    return std::make_unique<Texture>(size, size, GL_TEXTURE_2D, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
}
