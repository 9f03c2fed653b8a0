#pragma once

// The quillarven-xm tests' fixture: a folder of its own for each test with a small song in it,
// and the built tool run on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "music/xm_builder.h"
#include "support/run_program.h"

namespace fs = std::filesystem;

// stdout and stderr together
using ToolRun = ProgramResult;

// The tool run with arguments, after environment: the shell's assignments that come first.
inline ToolRun run(const std::string& arguments, const std::string& environment = "") {
    return runProgram(environment + std::string(QV_XM_TOOL) + " " + arguments);
}

// A path as one word of a command line, in double quotes, which both sh and cmd.exe take.
inline std::string quoted(const fs::path& path) {
    // Appended rather than "\"" + ...: MinGW's GCC 12 warns falsely (-Wrestrict) on that.
    std::string word(1, '"');
    word += path.string();
    word += '"';
    return word;
}

inline std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline uint32_t le32(const std::vector<uint8_t>& bytes, size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
           static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

class XmTool : public testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a '/', which would make a folder inside a folder
        // that TearDown does not remove.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder_ = fs::temp_directory_path() /
                  ("quillarven-xm-test-" + std::to_string(processId()) + "-" + name);
        fs::create_directories(folder_);
        xm::Instrument instrument{.name = "Bass\x07 line"};
        instrument.samples.push_back({.name = "sine  ",
                                      .values = {0, 60, 120, 60, 0, -60, -120, -60},
                                      .loopBits = 1,
                                      .loopStart = 0,
                                      .loopLength = 8});
        instrument.samples.push_back({.values = {1, 2, 3, 4}, .sixteenBit = true});
        // Two channels, 4 rows at speed 2 and 125 BPM: 8 ticks of 882 frames in one pass.
        const std::vector<uint8_t> song =
            xm::XmBuilder()
                .title("Exactly twenty bytes")
                .trackerName("Test Tracker 1.0")
                .channels(2)
                .speed(2)
                .bpm(125)
                .pattern(4, {{.note = 49, .instrument = 1}, {}, {}, {.note = 56, .instrument = 1}})
                .instrument(instrument)
                .build();
        write(song_ = folder_ / "song.xm", song);
    }
    void TearDown() override { fs::remove_all(folder_); }

public:
    static void write(const fs::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

protected:
    fs::path folder_;
    fs::path song_;
};
