#include "music/playback_profile.h"

#include <cstring>

namespace {

constexpr int commandE = 0xE;

constexpr uint64_t bit(int command) {
    return uint64_t{1} << command;
}

// Everything but 0 arpeggio, A volume slide, F speed/tempo and K key-off. A note under 3 or 5
// restarts its sample at the unchanged period, and nothing else of those two is applied.
constexpr uint64_t allCommands = (uint64_t{1} << 36) - 1;
constexpr uint64_t showCommands = bit(0x0) | bit(0xA) | bit(0xF) | bit(20);

}  // namespace

const PlaybackProfile& showProfile() {
    static const PlaybackProfile profile{
        .name = "show",
        .arpeggioByTickModThree = true,
        .arpeggioStopsAtTableEnd = false,
        .keyOffCommandAtOnce = true,
        .keyOffZeroesVolume = false,
        .portamentoNoteRestarts = true,
        .volumeColumnSlidesOnRowTick = true,
        .volumeColumnPanningSlidesInBytes = false,
        .squareRootPanning = false,
        .noteRampsIn = true,
        .rampFramesAt44100 = 128,
        .delayedNoteRestartsEnvelopes = false,
        .instrumentWithoutNoteSwitches = true,
        .channelsStartWithoutInstrument = false,
        .instrumentModulation = false,
        .zeroSpeedPlays = true,
        .keyOffBesideNumberKeepsEnvelopes = false,
        .noteBelowTheRangeKeepsPitch = false,
        .notesOutsideTheRangeAreNone = false,
        .envelopeSlopesIn256ths = false,
        .breakBesideLoopLeavesPattern = false,
        .wholeHertzFrequencies = true,
        .periodsInSixteenBits = false,
        .finetuneInSixteenths = false,
        .refreshesVoicesEveryTick = false,
        .vibratoTakesParametersOnOtherTicks = false,
        .vibratoPitchOutlastsItsRow = false,
        .ignoredCommands = allCommands & ~showCommands,
        .ignoredExtendedCommands = 0xFFFF,
        .volumeColumnShowSubset = true,
        .pingPongRepeatsEndFrames = false,
    };
    return profile;
}

const PlaybackProfile& trackerProfile() {
    // Commands the XM format defines none for: I, J, M, N, O, Q, S, U, V, W, Y, Z; E0, E8
    // and EF.
    static const PlaybackProfile profile{
        .name = "tracker",
        .arpeggioByTickModThree = false,
        .arpeggioStopsAtTableEnd = true,
        .keyOffCommandAtOnce = false,
        .keyOffZeroesVolume = true,
        .portamentoNoteRestarts = false,
        .volumeColumnSlidesOnRowTick = false,
        .volumeColumnPanningSlidesInBytes = true,
        .squareRootPanning = true,
        // The tracker's recordings (NoteOffVolume.xm, KeyOff2.xm, EnvOff.xm) start every note
        // with a rise from silence over 220 frames at 44100 Hz, 5 ms, and a key-off without
        // volume envelope falls to silence over as many.
        .noteRampsIn = true,
        .rampFramesAt44100 = 220,
        .delayedNoteRestartsEnvelopes = true,
        .instrumentWithoutNoteSwitches = false,
        .channelsStartWithoutInstrument = true,
        .instrumentModulation = true,
        .zeroSpeedPlays = false,
        // The tremor's count runs on through key-off and K00 beside a number
        // (ft2_tremor_reset.xm), the envelope too (RetrigFade.xm's recording).
        .keyOffBesideNumberKeepsEnvelopes = true,
        .noteBelowTheRangeKeepsPitch = true,
        // ft2_note_range.xm: "Notes >A#9, <B--1 act as if there is no key."
        .notesOutsideTheRangeAreNone = true,
        // 3xxins.xm's recording: its slow envelope rise is heard 8 ticks after a finer slope
        // would reach it.
        .envelopeSlopesIn256ths = true,
        .breakBesideLoopLeavesPattern = true,
        .wholeHertzFrequencies = false,
        // FreqWraparound.xm's recording of 2FF: the voice stands still past period 9216
        // (9216 plays, 9304 does not), comes back at the top past 14080 (13824 stands, 14336
        // plays) and past 38656, is clamped once at 32000 and wraps through 65535.
        .periodsInSixteenBits = true,
        // Finetune-Precision.xm's recording plays finetunes 0 to 6 alike, 8 to 14 a sixteenth up.
        .finetuneInSixteenths = true,
        .refreshesVoicesEveryTick = true,
        // VibratoCombinations.xm's recording: the volume column's B9 beside 411 moves the wave
        // by 9 on the first other tick, and the pitch of B9 alone stays through the rows after.
        .vibratoTakesParametersOnOtherTicks = true,
        .vibratoPitchOutlastsItsRow = true,
        .ignoredCommands = bit(18) | bit(19) | bit(22) | bit(23) | bit(24) | bit(26) | bit(28) |
                           bit(30) | bit(31) | bit(32) | bit(34) | bit(35),
        .ignoredExtendedCommands = 1 << 0x0 | 1 << 0x8 | 1 << 0xF,
        .volumeColumnShowSubset = false,
        // envretrig.xm's recording plays the loop's last frame twice at the end's turn and its
        // first twice at the start's.
        .pingPongRepeatsEndFrames = true,
    };
    return profile;
}

const PlaybackProfile* profileNamed(const char* name) {
    if (std::strcmp(name, "show") == 0) {
        return &showProfile();
    }
    if (std::strcmp(name, "tracker") == 0) {
        return &trackerProfile();
    }
    return nullptr;
}

bool profileIgnoresVolumeCommand(const PlaybackProfile& profile, uint8_t value) {
    return profile.volumeColumnShowSubset && value >= 0xA0 && value <= 0xBF;
}

bool profileIgnores(const PlaybackProfile& profile, int command, int parameter) {
    if (command < 0 || command >= 36 || (profile.ignoredCommands & bit(command))) {
        return true;
    }
    return command == commandE && (profile.ignoredExtendedCommands >> (parameter >> 4) & 1);
}
