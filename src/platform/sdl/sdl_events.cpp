#include <SDL.h>

#include "platform/display_backend.h"
#include "platform/message_queue.h"

namespace platform {

namespace {

Message translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return {MessageKind::Close, Key::Other};
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                return {MessageKind::Close, Key::Other};
            }
            break;
        case SDL_KEYDOWN: {
            const Key key = event.key.keysym.sym == SDLK_ESCAPE ? Key::Escape : Key::Other;
            const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            return {alt ? MessageKind::SystemKeyDown : MessageKind::KeyDown, key};
        }
        default:
            break;
    }
    return {MessageKind::Other, Key::Other};
}

}  // namespace

void pumpWindowEvents(MessageQueue& queue) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            const Message message = translate(event);
            if (message.kind != MessageKind::Other) {
                queue.post(message);
            }
        }
    }
}

}  // namespace platform
