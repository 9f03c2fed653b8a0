#pragma once

#include <functional>

#include "show/effect_table.h"

// The building of the effects that the script needs only later, after the show has started:
// one effect at a time between frames, in the table's construction order. An effect still
// pending when the script first addresses its slot is built at once, within that frame.
// Before the first of them, the effects built at the start prepare their drawing.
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

    // The generation on worker threads that the effects built later take their parts from:
    // `start` is called once, after the first frame; `done` says whether it has finished.
    // While it runs, nothing is built between the frames: the workers' allocations would slow
    // the building down several times over. Either may be empty.
    struct Generation {
        std::function<void()> start;
        std::function<bool()> done;
    };

    // Builds the table, leaving the effects of the slots in `later` pending.
    void build(const EffectTable::Makers& makers, EffectTable::Slots later,
               Generation generation = {});

    // Called when a frame begins and when it has been drawn, before its swap.
    void frameBegins();
    void frameDrawn();
    // Live, right after a frame's swap: if the frame took less than quietFrameSeconds to draw,
    // prepares the drawing of the effects built at the start the first time, and after that
    // builds the next pending effect once the generation is done.
    void afterLiveFrame();
    // Offline, after each frame: prepares the drawing the first time, and builds the next
    // pending effect, waiting for its parts if need be, so that what is built when does not
    // depend on the machine's speed.
    void afterOfflineFrame();

    size_t pendingCount() const { return table_.pendingCount(); }
    const Summary& summary() const { return summary_; }

private:
    void startGeneration();
    bool generationDone() const;
    void prepareDrawing();
    void buildNext();

    EffectTable& table_;
    std::function<double()> seconds_;
    Generation generation_;
    bool generationStarted_ = false;
    bool drawingPrepared_ = false;
    Summary summary_;
    bool betweenFrames_ = false;
    double frameBegan_ = 0;
    double drawSeconds_ = 0;
};
