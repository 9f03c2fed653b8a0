#include "music/song_parser.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "music/instrument_parser.h"
#include "music/replay.h"

namespace {

constexpr char signature[] = "Extended Module: ";
constexpr int signatureLength = 17;
constexpr int64_t headerSizeOffset = 60;
// The header size itself and the eight 16-bit fields up to the BPM.
constexpr uint32_t minimumHeaderSize = 20;
// After the header size: eight 16-bit fields and the 256-byte order table.
constexpr int songHeaderBytes = 16 + Module::orderTableSize;
// The file's pattern header: length, packing type, row count, packed size.
constexpr int patternHeaderBytes = 9;
// Version 0x0102 holds every instrument and sample header first, then the patterns, with the
// row count as one byte holding the rows less one, then the data of all samples. Other
// versions below 0x0104 are read as 0x0104: what they hold is not known here.
constexpr uint16_t instrumentsFirstVersion = 0x0102;
constexpr int oldPatternHeaderBytes = 8;
// The rows of a new pattern in the tracker: what an order naming a pattern the file does not
// hold plays, and what a pattern header of 0 rows plays.
constexpr int defaultPatternRows = 64;
constexpr int keyOffInFile = 97;
constexpr int highestNote = 96;
constexpr int highestInstrument = 128;

std::string counted(const char* what, int64_t index) {
    return std::string(what) + " " + std::to_string(index);
}

}  // namespace

bool SongParser::parse() {
    if (!parseHeader()) {
        return false;
    }
    if (version_ != instrumentsFirstVersion) {
        return parsePatterns() && parseInstruments();
    }
    // Zero-initialised, so that an early return leaves the instruments not yet parsed with no
    // samples rather than random pointers.
    module_.instruments = new Instrument[module_.instrumentCount]{};
    for (int index = 0; index < module_.instrumentCount; ++index) {
        if (!instruments_.parseHeaders(module_.instruments[index], index)) {
            return false;
        }
    }
    return parsePatterns() && instruments_.loadSampleData();
}

bool SongParser::parseHeader() {
    uint8_t head[signatureLength];
    reader_.seekTo(0);
    reader_.read(head, signatureLength);
    if (std::memcmp(head, signature, signatureLength) != 0) {
        reader_.fail("not an XM module: the signature \"Extended Module: \" is missing", 0);
        return false;
    }
    reader_.readText(module_.title, Module::nameLength);
    reader_.skip(1);
    reader_.readText(module_.trackerName, Module::nameLength);
    uint8_t versionBytes[2];
    reader_.read(versionBytes, 2);
    version_ = readLe16(versionBytes);
    module_.tickHandler = processTick;
    module_.profile = &showProfile();
    module_.initialGlobalVolume = 64;

    uint8_t header[4 + songHeaderBytes];
    reader_.seekTo(headerSizeOffset);
    reader_.read(header, sizeof header);
    const uint32_t headerSize = readLe32(header);
    const uint8_t* fields = header + 4;
    // The signed cast turns stored values above 32767 negative, so a song length of 40000 becomes
    // -25536 and fails its range check below. The messages reread the bytes to show the number as
    // the file holds it.
    module_.songLength = static_cast<int16_t>(readLe16(fields));
    module_.restartPosition = static_cast<int16_t>(readLe16(fields + 2));
    module_.channelCount = static_cast<int16_t>(readLe16(fields + 4));
    filePatternCount_ = readLe16(fields + 6);
    module_.instrumentCount = static_cast<int16_t>(readLe16(fields + 8));
    module_.flags = readLe16(fields + 10);
    module_.defaultSpeed = static_cast<int16_t>(readLe16(fields + 12));
    module_.defaultBpm = static_cast<int16_t>(readLe16(fields + 14));
    // The order table fills the header behind its fields: a shorter header holds fewer orders.
    const uint32_t orderCount =
        headerSize < minimumHeaderSize
            ? 0
            : std::min<uint32_t>(headerSize - minimumHeaderSize, Module::orderTableSize);

    const int64_t fieldOffset = headerSizeOffset + 4;
    // The chain reports only the first problem it finds. The size checks lead, since the fields
    // mean nothing when the header itself does not fit.
    if (!reader_.fits(headerSizeOffset, minimumHeaderSize)) {
        reader_.fail("song header runs past the end of the file", headerSizeOffset);
    } else if (headerSize < minimumHeaderSize) {
        reader_.fail("header size " + std::to_string(headerSize) + " is shorter than 20 bytes",
                     headerSizeOffset);
    } else if (!reader_.fits(headerSizeOffset, headerSize)) {
        reader_.fail("header size " + std::to_string(headerSize) + " does not fit the file",
                     headerSizeOffset);
    } else if (module_.songLength < 1 || module_.songLength > Module::orderTableSize) {
        reader_.fail("song length " + std::to_string(readLe16(fields)) + " is outside 1 to 256",
                     fieldOffset);
    } else if (static_cast<uint32_t>(module_.songLength) > orderCount) {
        // A header size of 25 holds 25 - 20 = 5 orders, so a song length of 6 is refused; its last
        // order would be a byte from behind the header.
        reader_.fail("song length " + std::to_string(module_.songLength) + " is more than the " +
                         std::to_string(orderCount) + " orders the header holds",
                     fieldOffset);
    } else if (module_.channelCount < 1 || module_.channelCount > Module::maxChannels) {
        // processRow and processOtherTick fill arrays of maxChannels entries by channel index, so
        // a larger count must not get through.
        reader_.fail(std::to_string(readLe16(fields + 4)) + " channels (1 to 32 can be played)",
                     fieldOffset + 4);
    } else if (filePatternCount_ > Module::orderTableSize) {
        reader_.fail(std::to_string(filePatternCount_) + " patterns (at most 256)",
                     fieldOffset + 6);
    } else if (module_.instrumentCount < 0 || module_.instrumentCount > highestInstrument) {
        reader_.fail(std::to_string(readLe16(fields + 8)) + " instruments (at most 128)",
                     fieldOffset + 8);
    } else if (module_.defaultBpm < 1) {
        // setBpm divides by this value, so 0 must be refused.
        reader_.fail("BPM " + std::to_string(readLe16(fields + 14)) + " cannot be played",
                     fieldOffset + 14);
    }
    if (reader_.failed()) {
        return false;
    }
    // The count is capped at the table's size, so the copy cannot overrun it. Orders that a short
    // header lacks stay zero in the zero-filled module.
    std::memcpy(module_.orderTable, fields + 16, orderCount);
    // The song continues from its restart position after the last order; one that lies
    // outside the order list continues from the start.
    if (module_.restartPosition < 0 || module_.restartPosition >= module_.songLength) {
        module_.restartPosition = 0;
    }
    reader_.seekTo(headerSizeOffset + headerSize);
    return true;
}

bool SongParser::parsePatterns() {
    const uint8_t* orders = module_.orderTable;
    const int used = 1 + *std::max_element(orders, orders + module_.songLength);
    module_.usedPatternCount = used;
    module_.patternCount = std::max(filePatternCount_, used);
    module_.patterns = new Pattern[module_.patternCount]{};
    for (int index = 0; index < filePatternCount_; ++index) {
        if (!parsePattern(module_.patterns[index], index)) {
            return false;
        }
    }
    // Order entries may name patterns the file does not hold: those play as empty rows.
    for (int index = filePatternCount_; index < used; ++index) {
        Pattern& pattern = module_.patterns[index];
        pattern.rowCount = defaultPatternRows;
        pattern.fileRowCount = defaultPatternRows;
        pattern.cells = new PatternCell[defaultPatternRows * module_.channelCount]{};
    }
    return true;
}

bool SongParser::parsePattern(Pattern& pattern, int index) {
    const int64_t start = reader_.tell();
    const bool oneByteRows = version_ == instrumentsFirstVersion;
    const int headerBytes = oneByteRows ? oldPatternHeaderBytes : patternHeaderBytes;
    if (!reader_.fits(start, headerBytes)) {
        reader_.fail(counted("pattern", index) + ": header runs past the end of the file", start);
        return false;
    }
    uint8_t header[patternHeaderBytes];
    reader_.read(header, headerBytes);
    const uint32_t headerLength = readLe32(header);
    const int rows = oneByteRows ? header[5] + 1 : readLe16(header + 5);
    const int packedSize = readLe16(header + headerBytes - 2);
    const int64_t dataStart = start + headerLength;
    if (headerLength < static_cast<uint32_t>(headerBytes)) {
        reader_.fail(counted("pattern", index) + ": header length " + std::to_string(headerLength) +
                         " is shorter than " + std::to_string(headerBytes) + " bytes",
                     start);
    } else if (!reader_.fits(start, headerLength)) {
        reader_.fail(counted("pattern", index) + ": header length " + std::to_string(headerLength) +
                         " does not fit the file",
                     start);
    } else if (!reader_.fits(dataStart, packedSize)) {
        reader_.fail(counted("pattern", index) + ": its " + std::to_string(packedSize) +
                         " bytes of data run past the end of the file",
                     dataStart);
    }
    if (reader_.failed()) {
        return false;
    }
    // The tracker writes 1 to 256 rows, later trackers up to Module::maxRows; the rows of a
    // longer pattern past that are read past, as openmpt123 plays it. A header of 0 rows plays
    // 64, its packed data filling them, as openmpt123 plays it.
    pattern.fileRowCount = rows;
    pattern.rowCount = rows == 0 ? defaultPatternRows : std::min(rows, Module::maxRows);
    const int cellCount = pattern.rowCount * module_.channelCount;
    pattern.cells = new PatternCell[cellCount]{};
    if (packedSize != 0) {
        std::vector<uint8_t> packed(packedSize);
        reader_.seekTo(dataStart);
        reader_.read(packed.data(), packedSize);
        unpackCells(packed.data(), packedSize, pattern.cells, cellCount);
    }
    reader_.seekTo(dataStart + packedSize);
    return true;
}

// A byte with bit 7 set is a mask naming which of the five fields follow; any other byte is a
// note followed by all four other fields. Cells that the packed data does not reach stay empty.
void SongParser::unpackCells(const uint8_t* packed, int packedSize, PatternCell* cells, int count) {
    int at = 0;
    // Past the end this yields 0, which is no mask, so each remaining cell reads as five zeros and
    // stays empty. A cell cut off in the middle keeps the fields it got.
    auto next = [&]() -> uint8_t { return at < packedSize ? packed[at++] : 0; };
    for (PatternCell* cell = cells; cell != cells + count; ++cell) {
        const uint8_t first = next();
        // 0x83 is followed by note and instrument only; 0x80 alone is an empty cell. Bits 5 and 6
        // are ignored.
        if (first & 0x80) {
            uint8_t* fields[] = {&cell->note, &cell->instrument, &cell->volume, &cell->effect,
                                 &cell->parameter};
            for (int bit = 0; bit < 5; ++bit) {
                if (first & (1 << bit)) {
                    *fields[bit] = next();
                }
            }
        } else {
            cell->note = first;
            cell->instrument = next();
            cell->volume = next();
            cell->effect = next();
            cell->parameter = next();
        }
        // Afterwards a note is 0 to 96 or keyOffNote: 97 is translated, and anything else above 96
        // becomes 0.
        if (cell->note == keyOffInFile) {
            cell->note = PatternCell::keyOffNote;
        } else if (cell->note > highestNote && cell->note != PatternCell::keyOffNote) {
            cell->note = 0;
        }
        // This limit is the highest number a module can have, not this module's count: a cell may
        // still name an instrument above instrumentCount.
        if (cell->instrument > highestInstrument) {
            cell->instrument = 0;
        }
    }
}

bool SongParser::parseInstruments() {
    module_.instruments = new Instrument[module_.instrumentCount]{};
    for (int index = 0; index < module_.instrumentCount; ++index) {
        if (!instruments_.parse(module_.instruments[index], index)) {
            return false;
        }
    }
    return true;
}
