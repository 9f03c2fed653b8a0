#pragma once

// Tiny one-channel songs played tick by tick, with the value each tick must leave: the shape
// of the command tables, one family of commands a table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "music/playback_profile.h"
#include "music/replay_fixture.h"

// In the unnamed namespace, as each table's own types are (see named_case.h).
namespace {

const PlaybackProfile* const tracker = &trackerProfile();
const PlaybackProfile* const show = &showProfile();

struct TickCase {
    std::string name;
    const PlaybackProfile* profile;
    int speed;
    std::vector<xm::Cell> rows;  // one cell a row
    std::vector<int> expected;  // after each tick, from the first
    xm::Instrument instrument = loopingInstrument();
    int flags = 1;
    std::optional<xm::Instrument> secondInstrument;
};

// The panning the voice plays, 0..255.
inline int heardPanning(const ChannelState& channel, const Module&) {
    return channel.voice->panning;
}

// Plays a case and reads one value after each tick.
class TickTable : public ReplayFixture, public testing::WithParamInterface<TickCase> {
protected:
    template <class Measure>
    void check(Measure measure) {
        const TickCase& test = GetParam();
        xm::XmBuilder builder;
        builder.flags(test.flags).speed(test.speed).pattern(16, test.rows).instrument(
            test.instrument);
        if (test.secondInstrument) {
            builder.instrument(*test.secondInstrument);
        }
        start(builder);
        song().profile = test.profile;
        std::vector<int> seen;
        for (size_t tick = 0; tick < test.expected.size(); ++tick) {
            ticks(1);
            seen.push_back(measure(channel(), song()));
        }
        EXPECT_EQ(seen, test.expected);
    }
};

}  // namespace
