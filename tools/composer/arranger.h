#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "score.h"

namespace composer {

enum Channel : int {
    kickChannel,
    clapChannel,
    hatChannel,
    bassChannel,
    padLowChannel,
    padHighChannel,  // also a second echo or a pluck line where the pads have one voice
    leadChannel,
    echoChannel,
};

// A note or key-off of a written line, kept so that echoes can repeat it.
struct LineEvent {
    int row;
    int note;  // pitch::keyOff for a rest
};

// Writes musical gestures into the score as the cells the replay engine understands: notes with
// instrument and volume, key-offs, panning in the volume column, volume slides (A) and
// arpeggios (0).
class Arranger {
public:
    using NoteResolver = std::function<int(std::string_view token, int row)>;
    static constexpr int noEnd = 1 << 30;

    explicit Arranger(Score& score) : score_(score) {}

    // A volume below 0 leaves the sample's default volume.
    void note(int row, int channel, int instrument, int note, int volume = -1);
    void keyOff(int row, int channel);
    void volume(int row, int channel, int volume);
    // The volume column's fine slide: the volume falls by `amount` (1..15) on this row.
    void fade(int row, int channel, int amount);
    // 0 left to 255 right, in steps of 16.
    void panning(int row, int channel, int panning);
    // Command A on `rowCount` rows from `row`: each row slides by x up or y down, twice.
    void slide(int row, int channel, int rowCount, int parameter);
    void arpeggio(int row, int channel, int rowCount, int parameter);

    // One character per two rows (a sixteenth note): 'X' 64, 'x' 48, 'o' 32, 'g' 20 play `note`
    // at that volume, scaled to the instrument's loudest hit, '-' is a key-off, '.' and spaces
    // nothing. Nothing is written from `endRow` on.
    void hits(int row, int channel, int instrument, int note, std::string_view pattern,
              int endRow = noEnd);

    // Space-separated tokens, each `rowsPerToken` long: a note for `resolve`, '.' holding the
    // previous one, '-' a key-off; '|' marks bars and takes no time. Nothing is written from
    // `endRow` on. Returns what was written.
    std::vector<LineEvent> line(int row, int channel, int instrument, int rowsPerToken,
                                std::string_view tokens, int volume, const NoteResolver& resolve,
                                int endRow = noEnd);
    // A line of the lead instrument in note names, moved by `transpose` semitones.
    std::vector<LineEvent> melody(int row, int channel, int rowsPerToken, std::string_view tokens,
                                  int volume, int transpose = 0, int endRow = noEnd);

    // Repeats `events` `delay` rows later at the sample's default (echo) volume and the given
    // panning; with a non-zero `fade` each echoed note also slides down by it (command A0y).
    // Events that would land at or after `endRow` are dropped.
    void echo(const std::vector<LineEvent>& events, int channel, int delay, int panning, int endRow,
              int fade = 0);

private:
    Score& score_;
};

}  // namespace composer
