/*
 * Turns single gestures and whole text patterns into cells put in the score by row and channel.
 * The small methods each fill only the cell fields they need; hits(), line() and echo() step
 * through rows and build on them. echo() writes the same cell up to three times, so it relies on
 * the score merging fields instead of replacing the cell. The volume column holds one thing per
 * cell: a volume, a fine slide or a panning.
 */
#include "arranger.h"

#include <stdexcept>
#include <string>

#include "instrument_bank.h"
#include "pitch.h"

namespace composer {
namespace {

constexpr std::uint8_t volumeSet = 0x10;
constexpr std::uint8_t volumeFineDown = 0x80;
constexpr std::uint8_t volumePanning = 0xC0;
constexpr std::uint8_t commandArpeggio = 0x0;
constexpr std::uint8_t commandVolumeSlide = 0xA;

std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value);
}

// Broadband noise sounds louder than its level: hats hit at most at 40, the other drums at 64.
int loudestHit(int instrument) {
    return instrument == hatInstrument ? 40 : 64;
}

// Returns -1 for a character that is no hit, which hits() tests before it uses the result as a
// volume.
int hitVolume(char c) {
    switch (c) {
        case 'X':
            return 64;
        case 'x':
            return 48;
        case 'o':
            return 32;
        case 'g':
            return 20;
        default:
            return -1;
    }
}

}  // namespace

void Arranger::note(int row, int channel, int instrument, int note, int volume) {
    XmCell cell;
    cell.note = byte(note);
    cell.instrument = byte(instrument);
    if (volume >= 0) {
        // Capped at 64 so that the byte stays within 0x10..0x50, the volume column's range for
        // setting a volume.
        cell.volume = byte(volumeSet + (volume > 64 ? 64 : volume));
    }
    score_.put(row, channel, cell);
}

void Arranger::keyOff(int row, int channel) {
    score_.put(row, channel, {.note = pitch::keyOff});
}

void Arranger::volume(int row, int channel, int volume) {
    score_.put(row, channel, {.volume = byte(volumeSet + volume)});
}

void Arranger::fade(int row, int channel, int amount) {
    score_.put(row, channel, {.volume = byte(volumeFineDown + amount)});
}

void Arranger::panning(int row, int channel, int panning) {
    // Dividing by 16 leaves 0..15 for the low four bits: a panning of 192 is written as 0xCC.
    score_.put(row, channel, {.volume = byte(volumePanning + panning / 16)});
}

void Arranger::slide(int row, int channel, int rowCount, int parameter) {
    for (int i = 0; i < rowCount; ++i) {
        score_.put(row + i, channel, {.effect = commandVolumeSlide, .parameter = byte(parameter)});
    }
}

void Arranger::arpeggio(int row, int channel, int rowCount, int parameter) {
    // The command acts only on the row that carries it, so a held chord needs it on every row.
    for (int i = 0; i < rowCount; ++i) {
        score_.put(row + i, channel, {.effect = commandArpeggio, .parameter = byte(parameter)});
    }
}

void Arranger::hits(int row, int channel, int instrument, int note, std::string_view pattern,
                    int endRow) {
    int at = row;
    for (char c : pattern) {
        if (c == ' ') {
            continue;
        }
        // Tested before the character is interpreted, so a bad character past the end does not
        // throw.
        if (at >= endRow) {
            break;
        }
        if (c == '-') {
            keyOff(at, channel);
        } else if (hitVolume(c) >= 0) {
            // An 'x' on the hat gives 48 * 40 / 64 = 30. The parameter `note` hides the method,
            // hence `this->`.
            this->note(at, channel, instrument, note, hitVolume(c) * loudestHit(instrument) / 64);
        } else if (c != '.') {
            throw std::invalid_argument(std::string("bad hit '") + c + "'");
        }
        at += 2;
    }
}

std::vector<LineEvent> Arranger::line(int row, int channel, int instrument, int rowsPerToken,
                                      std::string_view tokens, int volume,
                                      const NoteResolver& resolve, int endRow) {
    std::vector<LineEvent> events;
    int at = row;
    std::size_t start = 0;
    while (start < tokens.size()) {
        std::size_t end = tokens.find(' ', start);
        end = end == std::string_view::npos ? tokens.size() : end;
        const std::string_view token = tokens.substr(start, end - start);
        // Steps over the space; after the last token this passes the end of `tokens` and stops the
        // loop.
        start = end + 1;
        if (token.empty() || token == "|") {
            continue;
        }
        if (at >= endRow) {
            break;
        }
        if (token == "-") {
            keyOff(at, channel);
            events.push_back({at, pitch::keyOff});
        } else if (token != ".") {
            // The resolver also gets the row, so that one token can mean different notes under
            // different chords.
            const int pitch = resolve(token, at);
            note(at, channel, instrument, pitch, volume);
            events.push_back({at, pitch});
        }
        // A '.' takes time but records no event: at two rows per token, "R . -" from row 0 returns
        // events at rows 0 and 4.
        at += rowsPerToken;
    }
    return events;
}

std::vector<LineEvent> Arranger::melody(int row, int channel, int rowsPerToken,
                                        std::string_view tokens, int volume, int transpose,
                                        int endRow) {
    const auto resolve = [transpose](std::string_view token, int) {
        return pitch::parse(token) + transpose;
    };
    return line(row, channel, leadInstrument, rowsPerToken, tokens, volume, resolve, endRow);
}

void Arranger::echo(const std::vector<LineEvent>& events, int channel, int delay, int panning,
                    int endRow, int fade) {
    for (const LineEvent& event : events) {
        const int at = event.row + delay;
        if (at >= endRow) {
            continue;
        }
        if (event.note == pitch::keyOff) {
            keyOff(at, channel);
            continue;
        }
        // No volume is passed, which leaves the volume column free for the panning put next.
        note(at, channel, leadInstrument, event.note);
        this->panning(at, channel, panning);
        if (fade != 0) {
            slide(at, channel, 1, fade);
        }
    }
}

}  // namespace composer
