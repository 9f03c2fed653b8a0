#pragma once

#include <functional>

#include "show/effect_table.h"

// The building of the effects that the script needs only later, after the show has started:
// one effect at a time between frames, in the table's construction order. An effect still
// pending when the script first addresses its slot is built at once, within that frame.
class DeferredBuilding {
public:
    // Live, a frame drawn in less than this leaves room for one effect's building (a few
    // milliseconds each) before the next frame is due at 60 frames a second.
    static constexpr double quietFrameSeconds = 1.0 / 120;

    struct Summary {
        int effects = 0;            // built after the show started
        int builtWhenNeeded = 0;    // of those, built within a frame that needed them
        double seconds = 0;         // spent building them
        double longestSeconds = 0;  // the longest of them
        double doneSeconds = 0;     // since the process began, when the last was built
    };

    // `seconds` reads the clock that frames and building are timed on: by default seconds
    // since the process began.
    explicit DeferredBuilding(EffectTable& table, std::function<double()> seconds = nullptr);

    // Builds the table, leaving the effects of the slots in `later` pending.
    void build(const EffectTable::Makers& makers, EffectTable::Slots later);

    // Called when a frame begins and when it has been drawn, before its swap.
    void frameBegins();
    void frameDrawn();
    // Live, right after a frame's swap: builds the next pending effect if the frame took less
    // than quietFrameSeconds to draw.
    void afterLiveFrame();
    // Offline, after each frame: builds the next pending effect, so that the frames do not
    // depend on the machine's speed.
    void afterOfflineFrame();

    size_t pendingCount() const { return table_.pendingCount(); }
    const Summary& summary() const { return summary_; }

private:
    void buildNext();

    EffectTable& table_;
    std::function<double()> seconds_;
    Summary summary_;
    bool betweenFrames_ = false;
    double frameBegan_ = 0;
    double drawSeconds_ = 0;
};
