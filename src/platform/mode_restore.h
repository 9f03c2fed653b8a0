#pragma once

namespace platform {

// Gives the desktop its display mode back when the process dies of a fatal signal after the
// show changed the mode (a normal end restores it when the window closes). On X11 the mode
// stays changed after its client is gone, so the fatal-signal hook runs `xrandr -s
// WIDTHxHEIGHT` with the desktop's size recorded here; everything it needs is prepared now, so
// that the hook makes only async-signal-safe calls. Without xrandr on PATH nothing is armed.
// On Windows the hook asks for the registry's desktop mode back (the size is not needed).
void armModeRestore(int desktopWidth, int desktopHeight);
// The mode is back (the window left full screen): the hook is removed.
void disarmModeRestore();

}  // namespace platform
