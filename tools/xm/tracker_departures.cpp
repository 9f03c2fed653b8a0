#include "tracker_departures.h"

#include <cstdio>
#include <string>

namespace {

// The tracker's own limits, as the XM documents give them.
constexpr int trackerRows = 256;
constexpr int trackerSamples = 16;
constexpr int trackerFadeout = 0xFFF;
constexpr int trackerHighestSpeed = 31;
constexpr int trackerLowestBpm = 32;
constexpr int trackerHighestBpm = 255;

constexpr const char* lead = "not from the tracker: ";

// Records of one kind that share one departure: how many, and where the first is.
struct Finding {
    Finding(const char* noun, const char* what) : noun(noun), what(what) {}

    const char* noun;  // singular; the plural adds an s
    const char* what;
    int count = 0;
    std::string first;

    void add(const std::string& where) {
        if (count++ == 0) {
            first = where;
        }
    }
};

void print(const Finding& finding, std::ostream& out) {
    if (finding.count > 0) {
        out << lead << finding.count << " " << finding.noun << (finding.count == 1 ? " " : "s ")
            << finding.what << " (the first: " << finding.first << ")\n";
    }
}

std::string playedPart(int inFile, int played) {
    return inFile == played ? "" : ", " + std::to_string(played) + " played";
}

}  // namespace

void printTrackerDepartures(const Module& module, std::ostream& out) {
    if (module.channelCount % 2 != 0) {
        out << lead << "an odd number of channels (" << module.channelCount << ")\n";
    }
    if (module.defaultSpeed > trackerHighestSpeed) {
        out << lead << "speed " << module.defaultSpeed << " (above " << trackerHighestSpeed
            << ")\n";
    }
    if (module.defaultBpm < trackerLowestBpm || module.defaultBpm > trackerHighestBpm) {
        out << lead << "bpm " << module.defaultBpm << " (outside " << trackerLowestBpm << " to "
            << trackerHighestBpm << ")\n";
    }
    Finding longPatterns{"pattern", "of more than 256 rows"};
    Finding emptyPatterns{"pattern", "of 0 rows"};
    for (int p = 0; p < module.patternCount; ++p) {
        const Pattern& pattern = module.patterns[p];
        const std::string rows = "pattern " + std::to_string(p) + ", " +
                                 std::to_string(pattern.fileRowCount) + " rows" +
                                 playedPart(pattern.fileRowCount, pattern.rowCount);
        if (pattern.fileRowCount > trackerRows) {
            longPatterns.add(rows);
        } else if (pattern.fileRowCount == 0) {
            emptyPatterns.add(rows);
        }
    }
    Finding manySamples{"instrument", "of more than 16 samples"};
    Finding fastFades{"instrument", "with a fadeout above 0xFFF"};
    Finding adpcm{"sample", "stored as 4-bit ADPCM"};
    Finding stereo{"sample", "marked stereo (type bit 5), played as mono"};
    for (int i = 0; i < module.instrumentCount; ++i) {
        const Instrument& instrument = module.instruments[i];
        const std::string name = "instrument " + std::to_string(i + 1);
        if (instrument.fileSampleCount > trackerSamples) {
            manySamples.add(name + ", " + std::to_string(instrument.fileSampleCount) +
                            " samples" +
                            playedPart(instrument.fileSampleCount, instrument.sampleCount));
        }
        // The loader holds twice the file's value.
        if (instrument.fadeout / 2 > trackerFadeout) {
            char value[12];
            std::snprintf(value, sizeof value, "0x%X", instrument.fadeout / 2);
            fastFades.add(name + ", " + value);
        }
        for (int s = 0; s < instrument.sampleCount; ++s) {
            const Sample& sample = *instrument.samples[s];
            const std::string where = name + " sample " + std::to_string(s);
            if (sample.fileBitsPerSample == 4) {
                adpcm.add(where);
            }
            if (sample.markedStereo) {
                stereo.add(where);
            }
        }
    }
    for (const Finding* finding :
         {&longPatterns, &emptyPatterns, &manySamples, &fastFades, &adpcm, &stereo}) {
        print(*finding, out);
    }
}
