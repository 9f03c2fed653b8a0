#include "song_info.h"

#include <cstdio>
#include <string>

#include "music/module_player.h"

namespace {

const char* loopName(uint8_t loopKind) {
    switch (loopKind) {
        case Sample::forwardLoop:
            return "forward loop";
        case Sample::pingPongLoop:
            return "ping-pong loop";
        default:
            return "no loop";
    }
}

std::string duration(int64_t frames) {
    const int64_t milliseconds = frames * 1000 / ModulePlayer::mixRate;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld",
                  static_cast<long long>(milliseconds / 60000),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000));
    return text;
}

}  // namespace

void printSongInfo(const Module& module, int64_t passFrames, std::ostream& out) {
    int sampleTotal = 0;
    for (int i = 0; i < module.instrumentCount; ++i) {
        sampleTotal += module.instruments[i].sampleCount;
    }
    out << "channels " << module.channelCount << "\n"
        << "patterns " << module.patternCount << "\n"
        << "instruments " << module.instrumentCount << "\n"
        << "samples " << sampleTotal << "\n"
        << "song length " << module.songLength << "\n"
        << "restart " << module.restartPosition << "\n"
        << "speed " << module.defaultSpeed << "\n"
        << "bpm " << module.defaultBpm << "\n"
        << "duration " << duration(passFrames) << "\n";
    for (int i = 0; i < module.instrumentCount; ++i) {
        const Instrument& instrument = module.instruments[i];
        for (int s = 0; s < instrument.sampleCount; ++s) {
            const Sample& sample = *instrument.samples[s];
            out << "instrument " << i + 1 << " sample " << s << ": " << sample.length << " frames, "
                << loopName(sample.loopKind);
            if (sample.loopKind != Sample::noLoop) {
                out << " from " << sample.loopStart << " length " << sample.loopLength;
            }
            out << ", " << int(sample.fileBitsPerSample) << "-bit\n";
        }
    }
}
