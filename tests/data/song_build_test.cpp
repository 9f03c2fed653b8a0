// The song is built from source: the composer writes the same bytes each time it runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/song_data.h"
#include "support/run_program.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SongBuild, ComposerRewritesTheEmbeddedBytesExactly) {
    ScratchFolder folder("quillarven-song-build");
    const auto xm = folder.path() / "song.xm";
    const auto source = folder.path() / "song_data.cpp";
    const ProgramResult run =
        runProgram(std::string(QV_COMPOSER) + " " + xm.string() + " " + source.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(readFile(xm), std::string(reinterpret_cast<const char*>(songData), songSize));
    const auto built = std::filesystem::path(std::getenv("QV_BINARY_DIR")) / "tools" / "composer" /
                       "song_data.cpp";
    EXPECT_EQ(readFile(source), readFile(built));
}

TEST(SongBuild, ComposerWithoutTwoPathsIsAUsageError) {
    const ProgramResult run = runProgram(std::string(QV_COMPOSER) + " only-one.xm");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("usage: quillarven-composer OUT.xm OUT.cpp"), std::string::npos);
}

}  // namespace
