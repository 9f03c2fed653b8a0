#pragma once

#include <cstdint>

namespace platform {

// A sound output that plays one looping ring of 16-bit signed stereo frames, left value first.
// The ring belongs to the caller, who refills the parts the play position has left while the
// device plays the rest.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output for 16-bit stereo at sampleRate frames per second; nothing plays yet.
    virtual bool open(int sampleRate) = 0;
    // Starts playing ring, frameCount frames, from its first frame, looping until reset.
    virtual void play(const int16_t* ring, int frameCount) = 0;
    // Bytes played since play, counting every pass through the ring.
    virtual uint64_t playedBytes() = 0;
    // Stops playing and lets go of the ring.
    virtual void reset() = 0;
    // Closes the output; closing one that is not open does nothing.
    virtual void close() = 0;
    // Called on the thread that refills the ring: raises it to the highest priority the
    // platform grants. Failing to is not an error.
    virtual void raiseFeedingThreadPriority() {}
};

}  // namespace platform
