/*
 * Encodes a small image to a stdio file, reads the bytes back, compares the PNG header field by
 * field and has the Windows Imaging Component decode the pixels for an exact comparison. Two more
 * tests hand the encoder a stream that cannot take the data and expect false with errno set. The
 * fixture keeps COM initialised on the test's thread, which the decoding needs.
 */
#include "platform/png_encoder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <objbase.h>
#include <wincodec.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every byte of the file from its start.
std::vector<uint8_t> contents(std::FILE* file) {
    std::vector<uint8_t> bytes;
    std::rewind(file);
    uint8_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

// PNG stores its numbers high byte first: 0, 0, 0, 5 gives 5. The casts come before the shifts,
// since a byte promoted to int and moved up by 24 could overflow.
uint32_t bigEndian(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A PNG decoded by the Imaging Component's own decoder into 8-bit RGBA rows, top row first.
struct Decoded {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint8_t> rgba;
};

// Holds one COM reference and gives it up at the end of scope, so decode can return after any
// step; a pointer that was never filled is left alone.
template <typename Interface>
struct Released {
    Interface* pointer = nullptr;
    ~Released() {
        if (pointer != nullptr) {
            pointer->Release();
        }
    }
};

bool decode(std::vector<uint8_t>& png, Decoded& decoded) {
    Released<IWICImagingFactory> factory;
    Released<IWICStream> stream;
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICBitmapSource> converted;
    // Each step uses a pointer filled by an earlier one, and || stops at the first failure. The
    // stream reads png in place, so png has to outlive it.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.pointer))) ||
        FAILED(factory.pointer->CreateStream(&stream.pointer)) ||
        FAILED(stream.pointer->InitializeFromMemory(png.data(), static_cast<DWORD>(png.size()))) ||
        FAILED(factory.pointer->CreateDecoderFromStream(stream.pointer, nullptr,
                                                        WICDecodeMetadataCacheOnDemand,
                                                        &decoder.pointer)) ||
        FAILED(decoder.pointer->GetFrame(0, &frame.pointer)) ||
        FAILED(frame.pointer->GetSize(&decoded.width, &decoded.height)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame.pointer,
                                      &converted.pointer))) {
        return false;
    }
    // Four bytes a pixel with no padding between rows: 5 x 3 gives rows of 20 bytes and 60 in all.
    decoded.rgba.resize(static_cast<size_t>(decoded.width) * decoded.height * 4);
    return SUCCEEDED(converted.pointer->CopyPixels(nullptr, decoded.width * 4,
                                                   static_cast<UINT>(decoded.rgba.size()),
                                                   decoded.rgba.data()));
}

class WicPngEncoder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// Every pixel of a 5 x 3 image different in each of its four bytes, alpha from clear to opaque,
// and colour under a clear alpha, which a premultiplying path would lose.
TEST_F(WicPngEncoder, DecodesToEveryByteItWasGiven) {
    const int width = 5;
    const int height = 3;
    std::vector<uint8_t> rgba;
    // k runs from 0 to 14, so no value wraps: the first pixel is 3, 250, 0, 0 and the last 241,
    // 68, 196, 255.
    for (int k = 0; k < width * height; ++k) {
        rgba.push_back(static_cast<uint8_t>(17 * k + 3));
        rgba.push_back(static_cast<uint8_t>(250 - 13 * k));
        rgba.push_back(static_cast<uint8_t>(k * k));
        rgba.push_back(static_cast<uint8_t>(k * 255 / (width * height - 1)));
    }
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(platform::encodePng(file, width, height, rgba.data()));
    std::vector<uint8_t> png = contents(file);
    std::fclose(file);

    // The signature, then IHDR: the size, 8 bits per channel, colour type 6 (RGB and alpha).
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin(), png.begin() + 8), "\x89PNG\r\n\x1a\n");
    // The chunk's type follows its 4-byte length, at 8 + 4 = 12, and its data starts at 16. The 33
    // bytes required above are 8 of signature and 25 of this chunk.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian(&png[16]), static_cast<uint32_t>(width));
    EXPECT_EQ(bigEndian(&png[20]), static_cast<uint32_t>(height));
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);

    Decoded decoded;
    ASSERT_TRUE(decode(png, decoded));
    EXPECT_EQ(decoded.width, static_cast<UINT>(width));
    EXPECT_EQ(decoded.height, static_cast<UINT>(height));
    ASSERT_EQ(decoded.rgba.size(), rgba.size());
    for (size_t k = 0; k < rgba.size(); ++k) {
        EXPECT_EQ(decoded.rgba[k], rgba[k]) << "pixel " << k / 4 << ", byte " << k % 4;
    }
}

// An image of noise, which does not compress below what stdio holds back in its buffer, so
// that the write itself meets the failure.
std::vector<uint8_t> noise(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : rgba) {
        // The fixed start gives the same image in each run. The byte comes from bits 16 to 23,
        // since the low bits of such a generator repeat quickly.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return rgba;
}

TEST_F(WicPngEncoder, AFileOpenForReadingIsAFailedWrite) {
    char folder[MAX_PATH];
    char path[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    // With 0 as its number GetTempFileNameA creates the file, so there is one to open for reading.
    ASSERT_NE(GetTempFileNameA(folder, "qvp", 0, path), 0u);
    std::FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> rgba = noise(64, 64);
    // Cleared first, so that a value found afterwards was set during the call.
    errno = 0;
    EXPECT_FALSE(platform::encodePng(file, 64, 64, rgba.data()));
    EXPECT_NE(errno, 0);
    std::fclose(file);
    DeleteFileA(path);
}

TEST_F(WicPngEncoder, APipeWithoutAReaderIsAFailedWrite) {
    int ends[2];
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    // With the only read end closed, a write to the pipe fails instead of waiting for room.
    _close(ends[0]);
    std::FILE* file = _fdopen(ends[1], "wb");
    ASSERT_NE(file, nullptr);
    const std::vector<uint8_t> rgba = noise(128, 128);
    errno = 0;
    EXPECT_FALSE(platform::encodePng(file, 128, 128, rgba.data()));
    EXPECT_NE(errno, 0);
    std::fclose(file);
}

}  // namespace
