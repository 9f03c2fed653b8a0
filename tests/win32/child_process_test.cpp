// The child process over CreateProcessW, with the stand-in ffmpeg.exe built beside the tests
// (stand_in_ffmpeg.cpp): what it was given and what it read come back through its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "platform/child_process.h"
#include "win32/test_folder.h"

namespace {

using namespace win32_test;

fs::path standInFolder() {
    return programFolder() / "stand-in";
}

struct Record {
    uint64_t bytes = 0;
    uint64_t hash = 0;
    std::vector<std::string> arguments;
};

Record readRecord(const fs::path& path) {
    std::istringstream text(contents(path));
    Record record;
    text >> record.bytes >> record.hash;
    text.get();
    for (size_t length = 0; text >> length;) {
        text.get();
        std::string argument(length, '\0');
        text.read(argument.data(), static_cast<std::streamsize>(length));
        text.get();
        record.arguments.push_back(argument);
    }
    return record;
}

uint64_t fnv1a(const std::vector<char>& bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return hash;
}

// A run of the stand-in: it exits with `exitCode` after reading `readLimit` bytes (-1: all).
struct StandIn {
    explicit StandIn(const std::string& name) : folder(name) {}

    bool start(const std::string& exitCode, const std::string& readLimit,
               const std::vector<std::string>& extra, std::string& error) {
        std::vector<std::string> arguments{"ffmpeg", utf8(record()), exitCode, readLimit};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return child.start(utf8(standInFolder() / "ffmpeg.exe"), arguments, utf8(log()), error);
    }
    fs::path record() const { return folder / "record.txt"; }
    fs::path log() const { return folder / "ffmpeg.log"; }

    TestFolder folder;
    platform::ChildProcess child;
};

TEST(Win32ChildProcess, ArgumentsArriveAsTheyWereGiven) {
    const std::vector<std::string> arguments{
        "plain",
        "with space",
        "",
        "say \"hi\"",
        "\"",
        "trailing backslash\\",
        "C:\\folder\\",
        "\\\\server\\share\\file name",
        "backslashes \\\\\" before a quote",
        "a\\\\b",
        "tab\there",
        "ends with quote\"",
        "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
        "m\xc3\xbcsic \xe2\x99\xaa",
    };
    StandIn standIn("arguments");
    std::string error;
    ASSERT_TRUE(standIn.start("0", "-1", arguments, error)) << error;
    std::string ending;
    ASSERT_TRUE(standIn.child.wait(ending)) << ending;
    EXPECT_EQ(readRecord(standIn.record()).arguments, arguments);
    EXPECT_EQ(contents(standIn.log()), "complaint\n");
}

TEST(Win32ChildProcess, TenMegabytesArriveWhole) {
    std::vector<char> bytes(10 << 20);
    uint32_t state = 1;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    StandIn standIn("ten-megabytes");
    std::string error;
    ASSERT_TRUE(standIn.start("0", "-1", {}, error)) << error;
    // In pieces of a frame's size, as the encoder writes them.
    constexpr size_t piece = 640 * 480 * 4;
    for (size_t at = 0; at < bytes.size(); at += piece) {
        ASSERT_TRUE(standIn.child.write(bytes.data() + at, std::min(piece, bytes.size() - at)));
    }
    std::string ending;
    ASSERT_TRUE(standIn.child.wait(ending)) << ending;
    const Record record = readRecord(standIn.record());
    EXPECT_EQ(record.bytes, bytes.size());
    EXPECT_EQ(record.hash, fnv1a(bytes));
}

TEST(Win32ChildProcess, AChildThatStopsReadingMakesTheWriteFail) {
    StandIn standIn("stops-reading");
    std::string error;
    ASSERT_TRUE(standIn.start("3", "1000", {}, error)) << error;
    const std::vector<char> bytes(10 << 20, 'x');
    EXPECT_FALSE(standIn.child.write(bytes.data(), bytes.size()));
    std::string ending;
    EXPECT_FALSE(standIn.child.wait(ending));
    EXPECT_EQ(ending, "ffmpeg failed with exit code 3");
    EXPECT_EQ(readRecord(standIn.record()).bytes, 1000u);
    EXPECT_FALSE(standIn.child.write(bytes.data(), 1));
}

TEST(Win32ChildProcess, HowTheChildEndedIsReported) {
    struct Case {
        const char* exitCode;
        bool success;
        const char* ending;
    };
    for (const Case& c : {Case{"0", true, ""}, Case{"1", false, "ffmpeg failed with exit code 1"},
                          Case{"255", false, "ffmpeg failed with exit code 255"},
                          Case{"0xC0000005", false, "ffmpeg crashed with exception 0xC0000005"}}) {
        StandIn standIn("ending");
        std::string error;
        ASSERT_TRUE(standIn.start(c.exitCode, "-1", {}, error)) << error;
        std::string ending = "not cleared";
        EXPECT_EQ(standIn.child.wait(ending), c.success) << c.exitCode;
        EXPECT_EQ(ending, c.ending);
        EXPECT_FALSE(standIn.child.running());
        // Nothing holds the child's files once it has ended: its folder goes at once.
        std::error_code code;
        fs::remove_all(standIn.folder.path(), code);
        EXPECT_FALSE(code) << code.message();
    }
}

TEST(Win32ChildProcess, TerminateEndsAChildWaitingForInput) {
    StandIn standIn("terminate");
    std::string error;
    ASSERT_TRUE(standIn.start("0", "-1", {}, error)) << error;
    ASSERT_TRUE(standIn.child.write("some", 4));
    standIn.child.terminate();
    std::string ending;
    EXPECT_FALSE(standIn.child.wait(ending));
    EXPECT_EQ(ending, "ffmpeg failed with exit code 1");
    EXPECT_FALSE(fs::exists(standIn.record()));
}

TEST(Win32ChildProcess, AProgramThatIsNotThereIsOneLine) {
    TestFolder folder("not-there");
    platform::ChildProcess child;
    std::string error;
    EXPECT_FALSE(child.start(utf8(folder / "ffmpeg.exe"), {"ffmpeg"}, utf8(folder / "log"), error));
    EXPECT_EQ(error.rfind("cannot start ffmpeg: ", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("cannot start ffmpeg: ").size());
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    EXPECT_FALSE(child.running());
    EXPECT_FALSE(child.write("x", 1));
}

// PATH as it was, after the test.
class PathVariable {
public:
    PathVariable() : was_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {}
    ~PathVariable() { _putenv_s("PATH", was_.c_str()); }
    void set(const std::string& value) { ASSERT_EQ(_putenv_s("PATH", value.c_str()), 0); }

private:
    std::string was_;
};

TEST(Win32FindProgram, TakesTheFirstFolderOnPathThatHoldsTheProgram) {
    TestFolder folder("find");
    // A folder by the program's name is not the program.
    fs::create_directories(folder / "decoy" / "ffmpeg.exe");
    fs::create_directories(folder / "empty");
    const std::string standIn = utf8(standInFolder());
    const std::string decoy = utf8(folder / "decoy");
    const std::string empty = utf8(folder / "empty");
    struct Case {
        std::string path;
        std::string found;
    };
    const Case cases[] = {
        {empty + ";" + decoy + ";" + standIn, standIn + "\\ffmpeg.exe"},
        {";\"" + standIn + "\";" + empty, standIn + "\\ffmpeg.exe"},
        {standIn + "\\", standIn + "\\ffmpeg.exe"},
        {empty + ";" + decoy, ""},
        {"", ""},
    };
    PathVariable path;
    for (const Case& c : cases) {
        path.set(c.path);
        EXPECT_EQ(platform::findProgram("ffmpeg"), c.found) << c.path;
    }
}

}  // namespace
