#include "music/volume_column.h"

#include <algorithm>

namespace {

constexpr int maxVolume = 64;

// The tracker's panning slides of the volume column stop at either end; its slide left
// subtracts in 8 bits and takes any borrow for the left end, so D0 goes all the way left
// (PanSlideZero.xm's recording).
void slidePanningInBytes(ChannelState& channel, int panning) {
    channel.panning = std::clamp(panning, 0, 255);
    channel.updateFlags |= ChannelState::updatePanning;
}

// The slides that act on every tick of a row; under the show's profile the row tick as well.
void slides(ChannelState& channel, uint8_t value, const PlaybackProfile& profile) {
    const int low = value & 0xF;
    switch (value >> 4) {
        case 0x6:
            slideVolume(channel, -low);
            break;
        case 0x7:
            slideVolume(channel, low);
            break;
        case 0xD:
            if (profile.volumeColumnPanningSlidesInBytes) {
                slidePanningInBytes(channel, low == 0 ? 0 : channel.panning - low);
            } else {
                slidePanning(channel, -low);
            }
            break;
        case 0xE:
            if (profile.volumeColumnPanningSlidesInBytes) {
                slidePanningInBytes(channel, channel.panning + low);
            } else {
                slidePanning(channel, low);
            }
            break;
        default:
            break;
    }
}

}  // namespace

void setChannelVolume(ChannelState& channel, int volume) {
    channel.volume = volume;
    channel.tremorSilenced = 0;
    channel.tremolo.output = 0;
    channel.updateFlags |= ChannelState::updateVolume;
}

void slideVolume(ChannelState& channel, int amount) {
    setChannelVolume(channel, std::clamp(channel.volume + amount, 0, maxVolume));
}

void slidePanning(ChannelState& channel, int amount) {
    channel.panning += amount;
    channel.updateFlags |= ChannelState::updatePanning;
}

bool volumeColumnPortamento(const Module& module, uint8_t value) {
    return value >= 0xF0 && !module.profile->volumeColumnShowSubset;
}

void volumeColumnRowTick(CommandContext& context, uint8_t value) {
    ChannelState& channel = context.channel;
    const PlaybackProfile& profile = *context.module.profile;
    const int low = value & 0xF;
    if (value >= 0x10 && value <= 0x50) {
        setChannelVolume(channel, value - 0x10);
        return;
    }
    switch (value >> 4) {
        case 0x8:
            slideVolume(channel, -low);
            break;
        case 0x9:
            slideVolume(channel, low);
            break;
        case 0xA:
            if (!profileIgnoresVolumeCommand(profile, value)) {
                channel.vibrato.speed = static_cast<uint8_t>(low);
            }
            break;
        case 0xB:
            if (!profileIgnoresVolumeCommand(profile, value) && low != 0) {
                channel.vibrato.depth = static_cast<uint8_t>(low);
            }
            break;
        case 0xC:
            channel.panning = low * 16;
            channel.updateFlags |= ChannelState::updatePanning;
            break;
        case 0xF:
            if (profile.volumeColumnShowSubset) {
                // The row's note changes the pitch without restarting the sample.
                channel.updateFlags &= ~ChannelState::trigger;
            } else if (low != 0 && context.module.tick == 0) {
                // On the tick of a delayed note the slide keeps its speed.
                channel.tonePortamentoMemory = static_cast<uint8_t>(low << 4);
            }
            break;
        default:
            if (profile.volumeColumnSlidesOnRowTick) {
                slides(channel, value, profile);
            }
            break;
    }
}

void volumeColumnOtherTicks(CommandContext& context, uint8_t value) {
    const PlaybackProfile& profile = *context.module.profile;
    // The tracker's vibrato sets the pitch's offset: under 4xy or 6xy, whose vibrato comes
    // after the column's, the column's only moves the wave on (VibratoDouble.xm).
    const bool effectVibrates = effectColumnVibrates(profile, context.cell);
    switch (value >> 4) {
        case 0xB:
            if (profileIgnoresVolumeCommand(profile, value)) {
                break;
            }
            if (effectVibrates) {
                advanceVibrato(context.channel);
            } else {
                runVibrato(context.channel);
            }
            break;
        case 0xF:
            if (!profile.volumeColumnShowSubset) {
                slideToTarget(context, 4 * context.channel.tonePortamentoMemory);
            }
            break;
        default:
            slides(context.channel, value, profile);
            break;
    }
}
