#include "app/frame_selection.h"

#include <algorithm>
#include <functional>

FrameSelection FrameSelection::range(uint32_t fromMs, uint32_t toMs) {
    FrameSelection selection;
    selection.fromMs_ = fromMs;
    selection.toMs_ = toMs;
    return selection;
}

FrameSelection FrameSelection::firstReaching(std::vector<uint32_t> timesMs) {
    FrameSelection selection;
    selection.list_ = true;
    std::sort(timesMs.begin(), timesMs.end(), std::greater<>());
    selection.pending_ = std::move(timesMs);
    return selection;
}

bool FrameSelection::take(uint32_t timeMs) {
    if (!list_) {
        return timeMs >= fromMs_ && timeMs <= toMs_;
    }
    bool reached = false;
    while (!pending_.empty() && pending_.back() <= timeMs) {
        pending_.pop_back();
        reached = true;
    }
    return reached;
}

bool FrameSelection::done(uint32_t nextTimeMs) const {
    return list_ ? pending_.empty() : nextTimeMs > toMs_;
}

uint32_t FrameSelection::lastTimeMs() const {
    if (!list_) {
        return toMs_;
    }
    return pending_.empty() ? 0 : pending_.front();
}
