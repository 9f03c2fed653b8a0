/*
 * Builds the complete song by running the sections over one shared score and harmony, then cutting
 * the score into patterns and adding orders and instruments. The cut has to wait until the last
 * section has written, because patterns copies the cells.
 */
#include "song_composer.h"

#include "arranger.h"
#include "harmony.h"
#include "instrument_bank.h"
#include "score.h"
#include "sections.h"
#include "song_form.h"

namespace composer {

XmSong composeSong() {
    Score score(form::rowCount, form::channelCount);
    Harmony harmony;
    Arranger arranger(score);
    for (auto* section : {sections::intro, sections::flashes, sections::title, sections::fog,
                          sections::vapour, sections::cube, sections::glow, sections::finale}) {
        section(arranger, harmony);
    }

    XmSong song;
    song.channelCount = form::channelCount;
    song.patterns = score.patterns(form::rowsPerPattern);
    // Order n plays pattern n, as the score yields exactly one pattern per order.
    for (int order = 0; order < form::orderCount; ++order) {
        song.orders.push_back(static_cast<std::uint8_t>(order));
    }
    // The score gives 35 patterns, so one blank pattern of 64 * 8 cells is appended to reach 36.
    while (static_cast<int>(song.patterns.size()) < form::patternCount) {
        XmPattern empty;
        empty.cells.resize(form::rowsPerPattern * form::channelCount);
        song.patterns.push_back(std::move(empty));
    }
    song.instruments = buildInstruments();
    return song;
}

}  // namespace composer
