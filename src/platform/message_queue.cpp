#include "platform/message_queue.h"

#include "platform/display_backend.h"
#include "platform/signals.h"

namespace platform {

bool MessageQueue::take(Message& message) {
    if (pump_) {
        pump_(*this);
    }
    if (queue_.empty()) {
        return false;
    }
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void pumpPlatformEvents(MessageQueue& queue) {
    pumpWindowEvents(queue);
    if (takeCloseRequest()) {
        queue.post({MessageKind::Close, Key::Other});
    }
}

}  // namespace platform
