#include "music/envelope.h"

namespace {

int slopeUnitOf(const PlaybackProfile& profile) {
    return profile.envelopeSlopesIn256ths ? 256 : 1;
}

}  // namespace

EnvelopeShape EnvelopeShape::volume(const Instrument& instrument, const PlaybackProfile& profile) {
    return {instrument.volumeEnvelope,     instrument.volumePointCount,
            instrument.volumeSustainPoint, instrument.volumeLoopStart,
            instrument.volumeLoopEnd,      instrument.volumeEnvelopeFlags,
            slopeUnitOf(profile)};
}

EnvelopeShape EnvelopeShape::panning(const Instrument& instrument, const PlaybackProfile& profile) {
    return {instrument.panningEnvelope,     instrument.panningPointCount,
            instrument.panningSustainPoint, instrument.panningLoopStart,
            instrument.panningLoopEnd,      instrument.panningEnvelopeFlags,
            slopeUnitOf(profile)};
}

void restartEnvelope(EnvelopeState& state, int output) {
    state.output = output;
    state.point = 0;
    state.tick = 0;
    state.step = 0;
    state.done = 0;
    state.held = 0;
}

void stepEnvelope(EnvelopeState& state, const EnvelopeShape& shape, bool keyOff) {
    const EnvelopePoint* points = shape.points;
    int i = state.point;
    if (i < shape.count) {
        if (state.tick == points[i].x) {
            if ((shape.flags & Instrument::envelopeLoop) && i == shape.loopEnd) {
                i = state.point = shape.loopStart;
                state.tick = points[i].x;
            }
            if (i == shape.count - 1) {
                state.output = points[i].y;
                state.done = 1;
                return;
            }
            if ((shape.flags & Instrument::envelopeSustain) && i == shape.sustainPoint && !keyOff) {
                state.output = points[i].y;
                state.held = 1;
                return;
            }
            const int dx = points[i + 1].x - points[i].x;
            const int dy = points[i + 1].y - points[i].y;
            const int unit = shape.slopeUnit;
            state.step = dx != 0 ? dy * (65536 / unit) / dx * unit : 0;
            state.value = points[i].y * 65536;
            state.point = i + 1;
        } else {
            state.value += state.step;
        }
    }
    state.output = state.value >> 16;
    state.tick += 1;
}

void setEnvelopePosition(EnvelopeState& state, const EnvelopeShape& shape, int tick) {
    // An envelope that is off has no position; its output stays what the note set.
    if (!(shape.flags & Instrument::envelopeOn)) {
        return;
    }
    restartEnvelope(state, state.output);
    for (int n = 0; n <= tick && !state.done; ++n) {
        stepEnvelope(state, shape, true);
    }
}
