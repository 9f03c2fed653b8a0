/*
 * Holds the one set of stream callbacks in use: either all five or none.
 */
#include "music/stream_callbacks.h"

namespace {

StreamCallbacks installed{};

}  // namespace

void setStreamCallbacks(StreamOpen open, StreamClose close, StreamRead read, StreamSeek seek,
                        StreamTell tell) {
    if (open && close && read && seek && tell) {
        installed = {open, close, read, seek, tell};
    } else {
        installed = {};
    }
}

const StreamCallbacks* streamCallbacks() {
    // Testing open is enough, since a partial set is never stored.
    return installed.open ? &installed : nullptr;
}
