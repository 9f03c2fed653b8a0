#pragma once

#include <SDL.h>

namespace platform {

// The SDL functions the audio device calls, looked up in SDL's shared library when a device is
// first opened, so that a program which never opens one does not load SDL and the libraries it
// brings (X11, Wayland, PulseAudio, ...). A program linked with SDL gets the copy it already has.
struct SdlAudioLibrary {
    decltype(&SDL_InitSubSystem) initSubSystem;
    decltype(&SDL_QuitSubSystem) quitSubSystem;
    decltype(&SDL_OpenAudioDevice) openAudioDevice;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
    decltype(&SDL_LockAudioDevice) lockAudioDevice;
    decltype(&SDL_UnlockAudioDevice) unlockAudioDevice;
    decltype(&SDL_SetThreadPriority) setThreadPriority;

    // The functions, loaded on the first call and kept for the rest of the run; null when SDL's
    // library or one of them cannot be found.
    static const SdlAudioLibrary* get();
};

}  // namespace platform
