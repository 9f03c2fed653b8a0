#pragma once

#include <windows.h>

namespace platform {

// The show window's procedure: closing, Alt+F4 and keys become the platform's messages, which
// pumpWindowEvents hands to the message queue; everything else gets the default handling.
LRESULT CALLBACK showWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
