#include "platform/sdl/sdl_audio_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The name SDL 2's shared library has had for every release.
constexpr const char* sdlLibraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool lookUp(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdlAudioLibrary* load() {
    // Kept loaded for the rest of the run, as a library the program was linked with would be.
    void* const library = dlopen(sdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return nullptr;
    }
    static SdlAudioLibrary functions;
    const bool found = lookUp(library, "SDL_InitSubSystem", functions.initSubSystem) &&
                       lookUp(library, "SDL_QuitSubSystem", functions.quitSubSystem) &&
                       lookUp(library, "SDL_OpenAudioDevice", functions.openAudioDevice) &&
                       lookUp(library, "SDL_CloseAudioDevice", functions.closeAudioDevice) &&
                       lookUp(library, "SDL_PauseAudioDevice", functions.pauseAudioDevice) &&
                       lookUp(library, "SDL_LockAudioDevice", functions.lockAudioDevice) &&
                       lookUp(library, "SDL_UnlockAudioDevice", functions.unlockAudioDevice) &&
                       lookUp(library, "SDL_SetThreadPriority", functions.setThreadPriority);
    return found ? &functions : nullptr;
}

}  // namespace

const SdlAudioLibrary* SdlAudioLibrary::get() {
    static const SdlAudioLibrary* const loaded = load();
    return loaded;
}

}  // namespace platform
