#pragma once

#include "music/instrument_parser.h"
#include "music/module.h"
#include "music/stream_reader.h"

// Fills a zero-filled Module from an XM stream. Everything the playback code later indexes
// is checked against the data model here, so that a file that passes plays without reading
// or writing outside its records; what cannot be played is reported through the reader.
class SongParser {
public:
    SongParser(StreamReader& reader, Module& module)
        : reader_(reader), module_(module), instruments_(reader, module.sampleLoader) {}

    bool parse();

private:
    bool parseHeader();
    bool parsePatterns();
    bool parsePattern(Pattern& pattern, int index);
    void unpackCells(const uint8_t* packed, int packedSize, PatternCell* cells, int count);
    bool parseInstruments();

    StreamReader& reader_;
    Module& module_;
    InstrumentParser instruments_;
    uint16_t version_ = 0;
    int filePatternCount_ = 0;
};
