#include "platform/mode_restore.h"

#include <windows.h>

#include "platform/signals.h"

namespace platform {

namespace {

// The registry's mode for the desktop, as the end of a normal run gives it back.
void restoreDesktopMode() {
    ChangeDisplaySettingsA(nullptr, 0);
}

}  // namespace

// Windows undoes a CDS_FULLSCREEN change when the process ends, however it ends; the hook
// gives the mode back before a crash report or debugger holds the dead process up.
void armModeRestore(int, int) {
    setFatalSignalHook(restoreDesktopMode);
}

void disarmModeRestore() {
    setFatalSignalHook(nullptr);
}

}  // namespace platform
