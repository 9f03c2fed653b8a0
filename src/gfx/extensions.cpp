#include "gfx/extensions.h"

#include <cstring>

#include "platform/display.h"

GlExtensions glExt;

namespace {

bool hasExtension(const char* all, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = all; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool startsWord = at == all || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// 3D textures are core from OpenGL 1.2 on; older drivers offer them as an extension.
bool hasTexture3D(const char* extensions) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool core =
        version != nullptr && (version[0] > '1' || std::strncmp(version, "1.1", 3) > 0);
    return core || hasExtension(extensions, "GL_EXT_texture3D");
}

template <typename Pointer>
bool fetch(Pointer& slot, const char* name, std::string* missing) {
    slot = reinterpret_cast<Pointer>(platform::getProcAddress(name));
    if (slot == nullptr && missing != nullptr) {
        *missing = name;
    }
    return slot != nullptr;
}

}  // namespace

bool loadExtensions(std::string* missing) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr) {
        extensions = "";
    }
    if (!hasTexture3D(extensions)) {
        if (missing != nullptr) {
            *missing = "3D textures (OpenGL 1.2 or GL_EXT_texture3D)";
        }
        return false;
    }
    for (const char* name : {"GL_ARB_multitexture", "GL_EXT_framebuffer_object",
                             "GL_ARB_vertex_program", "GL_ARB_fragment_program"}) {
        if (!hasExtension(extensions, name)) {
            if (missing != nullptr) {
                *missing = name;
            }
            return false;
        }
    }
    return fetch(glExt.texImage3D, "glTexImage3D", missing) &&
           fetch(glExt.texSubImage3D, "glTexSubImage3D", missing) &&
           fetch(glExt.activeTexture, "glActiveTextureARB", missing) &&
           fetch(glExt.multiTexCoord2f, "glMultiTexCoord2fARB", missing) &&
           fetch(glExt.bindFramebuffer, "glBindFramebufferEXT", missing) &&
           fetch(glExt.framebufferTexture2D, "glFramebufferTexture2DEXT", missing) &&
           fetch(glExt.programString, "glProgramStringARB", missing) &&
           fetch(glExt.bindProgram, "glBindProgramARB", missing) &&
           fetch(glExt.programLocalParameter4f, "glProgramLocalParameter4fARB", missing);
}
