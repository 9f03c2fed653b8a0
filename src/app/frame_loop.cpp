#include "app/frame_loop.h"

using platform::Key;
using platform::Message;
using platform::MessageKind;

void windowProc(const Message& message, platform::MessageQueue& queue, bool& quitRequested) {
    switch (message.kind) {
        case MessageKind::KeyDown:
            if (message.key == Key::Escape) {
                quitRequested = true;
            }
            queue.postQuit();
            break;
        case MessageKind::Close:
            queue.postQuit();
            break;
        default:
            break;  // system keys and the rest get the default handling: nothing of ours
    }
}

bool FrameLoop::endsAtOnce(const Message& message) const {
    return message.kind == MessageKind::Quit || message.kind == MessageKind::Close ||
           (message.kind == MessageKind::KeyDown && message.key == Key::Escape);
}

void FrameLoop::run() {
    const int64_t frequency = clock_.frequency();
    const int64_t start = clock_.counter();
    while (!quitRequested_) {
        Message message;
        if (queue_.take(message)) {
            if (endsAtOnce(message)) {
                quitRequested_ = true;
                break;
            }
            windowProc(message, queue_, quitRequested_);
        }
        const uint32_t timeMs = elapsedMs(start, clock_.counter(), frequency);
        if (timeMs > showLengthMs) {
            quitRequested_ = true;
        }
        frame_.advance(timeMs);
        frame_.render(timeMs);
        frame_.swap(timeMs);
    }
}
