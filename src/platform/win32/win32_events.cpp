#include <windows.h>

#include <deque>

#include "platform/display_backend.h"
#include "platform/message_queue.h"
#include "platform/win32/window_procedure.h"

namespace platform {

namespace {

// What the window procedure translated during the current pump; only the main thread, which
// owns the window, dispatches to it.
std::deque<Message> translated;

}  // namespace

LRESULT CALLBACK showWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            return 0;
        case WM_CLOSE:  // the close button, and Alt+F4 through the default system-key handling
            translated.push_back({MessageKind::Close, Key::Other});
            return 0;
        case WM_KEYDOWN:
            translated.push_back(
                {MessageKind::KeyDown, wParam == VK_ESCAPE ? Key::Escape : Key::Other});
            return 0;
        case WM_SYSKEYDOWN:
            translated.push_back(
                {MessageKind::SystemKeyDown, wParam == VK_ESCAPE ? Key::Escape : Key::Other});
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void pumpWindowEvents(MessageQueue& queue) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    for (const Message& each : translated) {
        queue.post(each);
    }
    translated.clear();
}

}  // namespace platform
