#include "xm_writer.h"

#include <string>
#include <utility>

namespace composer {
namespace {

constexpr std::uint32_t songHeaderSize = 276;        // counted from offset 60, order table included
constexpr std::uint32_t instrumentHeaderSize = 263;  // with samples: fields plus reserved bytes
constexpr std::uint32_t emptyInstrumentHeaderSize = 29;
constexpr std::uint32_t sampleHeaderSize = 40;
constexpr int maxEnvelopePoints = 12;

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void text(const std::string& s, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
        }
    }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    void patchU16(std::size_t at, std::uint16_t v) {
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

void writeHeader(ByteWriter& out, const XmSong& song) {
    out.text("Extended Module: ", 17);
    out.text(song.name, 20);
    out.u8(0x1A);
    out.text("quillarven composer", 20);
    out.u16(0x0104);
    out.u32(songHeaderSize);
    out.u16(static_cast<std::uint16_t>(song.orders.size()));
    out.u16(song.restartPosition);
    out.u16(song.channelCount);
    out.u16(static_cast<std::uint16_t>(song.patterns.size()));
    out.u16(static_cast<std::uint16_t>(song.instruments.size()));
    out.u16(song.flags);
    out.u16(song.speed);
    out.u16(song.bpm);
    for (int i = 0; i < 256; ++i) {
        out.u8(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
    }
}

// A cell whose fields are all set is stored whole; any other starts with a mask byte (bit 7)
// naming the fields that follow, so an empty cell costs one byte.
void writeCell(ByteWriter& out, const XmCell& cell) {
    const std::uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect,
                                    cell.parameter};
    std::uint8_t mask = 0x80;
    for (int i = 0; i < 5; ++i) {
        if (fields[i] != 0) {
            mask |= static_cast<std::uint8_t>(1 << i);
        }
    }
    if (mask != 0x9F) {
        out.u8(mask);
    }
    for (std::uint8_t field : fields) {
        if (mask == 0x9F || field != 0) {
            out.u8(field);
        }
    }
}

void writePattern(ByteWriter& out, const XmPattern& pattern) {
    out.u32(9);  // pattern header length
    out.u8(0);   // packing type
    out.u16(static_cast<std::uint16_t>(pattern.rowCount));
    const std::size_t sizeAt = out.size();
    out.u16(0);
    const std::size_t start = out.size();
    bool anyCell = false;
    for (const XmCell& cell : pattern.cells) {
        anyCell = anyCell || !cell.empty();
    }
    if (anyCell) {
        for (const XmCell& cell : pattern.cells) {
            writeCell(out, cell);
        }
    }
    out.patchU16(sizeAt, static_cast<std::uint16_t>(out.size() - start));
}

std::uint8_t envelopeFlags(const XmEnvelope& envelope) {
    if (envelope.points.size() < 2) {
        return 0;
    }
    std::uint8_t flags = 1;
    if (envelope.sustainPoint >= 0) {
        flags |= 2;
    }
    if (envelope.loopStart >= 0 && envelope.loopEnd >= 0) {
        flags |= 4;
    }
    return flags;
}

void writeEnvelopePoints(ByteWriter& out, const XmEnvelope& envelope) {
    for (int i = 0; i < maxEnvelopePoints; ++i) {
        if (i < static_cast<int>(envelope.points.size())) {
            out.u16(envelope.points[i].x);
            out.u16(envelope.points[i].y);
        } else {
            out.u32(0);
        }
    }
}

std::uint8_t pointIndex(int index) {
    return static_cast<std::uint8_t>(index < 0 ? 0 : index);
}

void writeSampleHeader(ByteWriter& out, const XmSample& sample) {
    const auto bytes = [](std::size_t frames) { return static_cast<std::uint32_t>(frames * 2); };
    out.u32(bytes(sample.frames.size()));
    out.u32(sample.looped ? bytes(sample.loopStart) : 0);
    out.u32(sample.looped ? bytes(sample.loopLength) : 0);
    out.u8(sample.volume);
    out.u8(static_cast<std::uint8_t>(sample.finetune));
    out.u8(static_cast<std::uint8_t>(0x10 | (sample.looped ? 1 : 0)));  // 16-bit, forward loop
    out.u8(sample.panning);
    out.u8(static_cast<std::uint8_t>(sample.relativeNote));
    out.u8(0);
    out.text("", 22);
}

void writeSampleData(ByteWriter& out, const XmSample& sample) {
    std::int16_t previous = 0;
    for (std::int16_t frame : sample.frames) {
        out.u16(static_cast<std::uint16_t>(frame - previous));
        previous = frame;
    }
}

void writeInstrument(ByteWriter& out, const XmInstrument& instrument) {
    const bool hasSamples = !instrument.samples.empty();
    out.u32(hasSamples ? instrumentHeaderSize : emptyInstrumentHeaderSize);
    out.text("", 22);
    out.u8(0);
    out.u16(static_cast<std::uint16_t>(instrument.samples.size()));
    if (!hasSamples) {
        return;
    }
    const std::size_t start = out.size() - 29;
    const XmEnvelope& volume = instrument.volumeEnvelope;
    out.u32(sampleHeaderSize);
    out.zeros(96);  // key map: every note plays sample 0
    writeEnvelopePoints(out, volume);
    writeEnvelopePoints(out, XmEnvelope{});
    out.u8(static_cast<std::uint8_t>(volume.points.size()));
    out.u8(0);
    out.u8(pointIndex(volume.sustainPoint));
    out.u8(pointIndex(volume.loopStart));
    out.u8(pointIndex(volume.loopEnd));
    out.zeros(3);  // panning sustain and loop points
    out.u8(envelopeFlags(volume));
    out.u8(0);     // panning envelope off
    out.zeros(4);  // auto-vibrato off
    out.u16(instrument.fadeout);
    out.zeros(start + instrumentHeaderSize - out.size());
    for (const XmSample& sample : instrument.samples) {
        writeSampleHeader(out, sample);
    }
    for (const XmSample& sample : instrument.samples) {
        writeSampleData(out, sample);
    }
}

}  // namespace

std::vector<std::uint8_t> writeXm(const XmSong& song) {
    ByteWriter out;
    writeHeader(out, song);
    for (const XmPattern& pattern : song.patterns) {
        writePattern(out, pattern);
    }
    for (const XmInstrument& instrument : song.instruments) {
        writeInstrument(out, instrument);
    }
    return out.take();
}

}  // namespace composer
