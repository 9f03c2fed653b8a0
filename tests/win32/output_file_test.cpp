// The output and scratch files over the Win32 file system: the temporary file and its move
// into place, the refusals before any work, and the exclusive create.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_system.h"
#include "platform/output_file.h"
#include "platform/scratch_file.h"
#include "win32/test_folder.h"

namespace {

using namespace win32_test;
using platform::OutputFile;
namespace files = platform::file_system;

// What is left in the folder besides the target: the temporary files, by name.
std::string othersThan(const TestFolder& folder, const fs::path& target) {
    // Each name gets a space after it, so an empty result means that nothing but the target is
    // left, and a failed comparison prints the leftovers.
    std::string names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        if (entry.path().filename() != target.filename()) {
            names += utf8(entry.path().filename()) + " ";
        }
    }
    return names;
}

TEST(Win32OutputFile, CommitPutsTheBytesInPlaceOfAnEarlierFile) {
    TestFolder folder("commit");
    const fs::path target = folder / "show.wav";
    writeFile(target, "earlier");
    OutputFile output;
    std::string error;
    ASSERT_TRUE(output.open(utf8(target), false, error)) << error;
    EXPECT_EQ(output.kind(), OutputFile::Kind::Regular);
    // Bytes 10 and 26 pass as they are: the stream is binary.
    const std::string bytes("new\n\r\x1a\0end", 10);
    // The count is passed because the bytes hold a zero: 3 letters, 4 control bytes and 3 letters
    // make 10, while a write that stops at the zero would end after 6.
    std::fwrite(bytes.data(), 1, bytes.size(), output.stream());
    // Without the flush the bytes could still sit in the stdio buffer, and the next check would
    // pass even if the stream were writing to the target itself.
    std::fflush(output.stream());
    EXPECT_EQ(contents(target), "earlier");
    // The temporary file is in the target's own folder, so moving it into place does not cross
    // volumes.
    EXPECT_EQ(fromUtf8(output.writtenPath()).parent_path(), folder.path());
    ASSERT_TRUE(output.commit(error)) << error;
    EXPECT_EQ(contents(target), bytes);
    EXPECT_EQ(othersThan(folder, target), "");
}

// However the output ends without commit (abandoned, failing, or out of scope), the earlier
// file keeps its bytes and no temporary file is left.
TEST(Win32OutputFile, AnOutputNotCommittedLeavesTheEarlierFileUntouched) {
    enum class Ending { Abandon, Scope, CommitAfterAbandon };
    for (const Ending ending : {Ending::Abandon, Ending::Scope, Ending::CommitAfterAbandon}) {
        TestFolder folder("uncommitted");
        const fs::path target = folder / "frame.png";
        writeFile(target, "earlier");
        {
            // The inner block runs the destructor before the checks below. In the Scope case that
            // destructor alone has to remove the temporary file.
            OutputFile output;
            std::string error;
            ASSERT_TRUE(output.open(utf8(target), false, error)) << error;
            std::fputs("half a picture", output.stream());
            if (ending != Ending::Scope) {
                output.abandon();
            }
            // A commit after abandon has to report failure and leave the target as it was.
            if (ending == Ending::CommitAfterAbandon) {
                EXPECT_FALSE(output.commit(error));
            }
        }
        EXPECT_EQ(contents(target), "earlier") << static_cast<int>(ending);
        EXPECT_EQ(othersThan(folder, target), "") << static_cast<int>(ending);
    }
}

TEST(Win32OutputFile, ANewFileWithAUtf8NameIsCreated) {
    TestFolder folder("utf8");
    // U+266A is not in the Western code page 1252, so a name converted through it would be lost.
    // Reading back through the wide path shows that the UTF-8 name arrived whole.
    const fs::path target = folder / L"m\u00fcsic \u266a.wav";
    OutputFile output;
    std::string error;
    ASSERT_TRUE(output.open(utf8(target), false, error)) << error;
    std::fputs("sound", output.stream());
    ASSERT_TRUE(output.commit(error)) << error;
    EXPECT_EQ(contents(target), "sound");
    EXPECT_EQ(folder.entries(), 1u);
}

TEST(Win32OutputFile, TargetsThatCannotBeWrittenAreRefusedBeforeAnyWork) {
    TestFolder folder("refused");
    fs::create_directories(folder / "show.mkv");
    writeFile(folder / "input.xm", "module");
    struct Case {
        fs::path path;
        std::string input;
        std::string says;  // after "path: "
    };
    // In order: a folder in the target's place, the input named as the output, a missing parent
    // folder and a parent that is a file. For the last two any reason will do.
    const Case cases[] = {
        {folder / "show.mkv", "", "is a folder; a file is wanted"},
        {folder / "input.xm", utf8(folder / "input.xm"),
         "is the input itself; give another output name"},
        {folder / "no" / "such" / "show.wav", "", ""},
        {folder / "input.xm" / "show.wav", "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        OutputFile output;
        EXPECT_FALSE(output.open(utf8(c.path), false, error, c.input)) << c.path;
        const std::string path = utf8(c.path);
        // This has to end the test on failure, because the substr below throws when the message is
        // shorter than the path and its separator.
        ASSERT_EQ(error.substr(0, path.size() + 2), path + ": ") << error;
        const std::string why = error.substr(path.size() + 2);
        if (c.says.empty()) {
            EXPECT_FALSE(why.empty()) << error;
        } else {
            EXPECT_EQ(why, c.says);
        }
        // System messages on Windows commonly end in a line break; the error has to stay on one
        // line.
        EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << error;
    }
    // These are the folder and the input made above: no temporary file is left and the missing
    // parent was not created.
    EXPECT_EQ(folder.entries(), 2u);
    EXPECT_TRUE(fs::is_empty(folder / "show.mkv"));
    EXPECT_EQ(contents(folder / "input.xm"), "module");
}

// NUL is a device: written directly, never replaced or removed.
TEST(Win32OutputFile, TheNullDeviceIsWrittenDirectly) {
    OutputFile output;
    std::string error;
    ASSERT_TRUE(output.open("NUL", false, error)) << error;
    EXPECT_EQ(output.kind(), OutputFile::Kind::Special);
    EXPECT_EQ(output.writtenPath(), "NUL");
    std::fputs("gone", output.stream());
    EXPECT_TRUE(output.commit(error)) << error;
}

TEST(Win32FileSystem, TheExclusiveCreateRefusesAFileThatExists) {
    TestFolder folder("exclusive");
    const fs::path taken = folder / "taken.tmp";
    writeFile(taken, "mine");
    std::FILE* stream = nullptr;
    std::string why;
    // A taken name gives Exists, while a missing parent folder gives Failed with a reason, so a
    // caller can tell the two apart.
    EXPECT_EQ(files::createNew(utf8(taken), files::Access::Private, stream, why),
              files::Created::Exists);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(contents(taken), "mine");
    EXPECT_EQ(files::createNew(utf8(folder / "gone" / "x.tmp"), files::Access::Shared, stream, why),
              files::Created::Failed);
    EXPECT_FALSE(why.empty());
    const fs::path fresh = folder / "fresh.tmp";
    ASSERT_EQ(files::createNew(utf8(fresh), files::Access::Shared, stream, why),
              files::Created::Yes)
        << why;
    // Another program (ffmpeg) may write the file while the stream holds it.
    std::ofstream(fresh, std::ios::binary) << "theirs";
    // The temporary ofstream has closed by now, so its bytes are in the file. Nothing was written
    // through stream, so closing it must not change them.
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(contents(fresh), "theirs");
}

TEST(Win32FileSystem, WhatIsAtAPath) {
    TestFolder folder("status");
    writeFile(folder / "file", "x");
    struct Case {
        fs::path path;
        files::PathKind kind;
    };
    // Windows has separate error codes for a missing file and for a missing folder on the way to
    // it; both have to come out as Missing.
    for (const Case& c : {Case{folder.path(), files::PathKind::Folder},
                          Case{folder / "file", files::PathKind::Regular},
                          Case{folder / "missing", files::PathKind::Missing},
                          Case{folder / "missing" / "deeper", files::PathKind::Missing},
                          Case{"NUL", files::PathKind::Special},
                          Case{"\\\\.\\pipe\\anything", files::PathKind::Special}}) {
        const files::PathStatus status = files::status(utf8(c.path));
        EXPECT_EQ(status.kind, c.kind) << c.path;
        EXPECT_EQ(status.why.empty(), c.kind != files::PathKind::Missing) << c.path;
    }
    // The extra dot makes the two path strings differ, so comparing text would not find them
    // equal.
    EXPECT_TRUE(files::sameFile(utf8(folder / "file"), utf8(folder / "." / "file")));
    EXPECT_FALSE(files::sameFile(utf8(folder / "file"), utf8(folder.path())));
}

// TMP set for one scope, as it was after.
class TemporaryFolderVariable {
public:
    // The value is copied because the pointer from getenv is not to be relied on once the
    // environment changes, as it does in set.
    TemporaryFolderVariable() {
        const char* was = std::getenv("TMP");
        was_ = was != nullptr ? was : "";
    }
    // _putenv_s removes a variable that is given an empty value, so a TMP that was unset before is
    // unset again.
    ~TemporaryFolderVariable() { _putenv_s("TMP", was_.c_str()); }
    // ASSERT_EQ returns from set alone; the calling test goes on after a failure here.
    void set(const std::string& value) { ASSERT_EQ(_putenv_s("TMP", value.c_str()), 0); }

private:
    std::string was_;
};

TEST(Win32ScratchFile, IsNewInTheTemporaryFolderAndGoneAtTheEndOfScope) {
    TestFolder folder("scratch");
    // Declared after folder and so destroyed before it: TMP has its former value back by the time
    // folder ends.
    TemporaryFolderVariable tmp;
    tmp.set(utf8(folder.path()));
    std::string first;
    {
        platform::ScratchFile a;
        platform::ScratchFile b;
        std::string error;
        ASSERT_TRUE(a.create(".wav", error)) << error;
        ASSERT_TRUE(b.create(".wav", error)) << error;
        first = a.path();
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(fromUtf8(a.path()).parent_path(), folder.path());
        EXPECT_EQ(fromUtf8(a.path()).extension(), ".wav");
        std::fputs("RIFF", a.stream());
        // close ends the stream but keeps the file, so its bytes can be read back and the folder
        // still counts two entries.
        ASSERT_TRUE(a.close(error)) << error;
        EXPECT_EQ(contents(fromUtf8(first)), "RIFF");
        EXPECT_EQ(folder.entries(), 2u);
    }
    // Both are gone: a, closed by hand, and b, whose stream was left for its destructor.
    EXPECT_EQ(folder.entries(), 0u);

    const std::string missing = utf8(folder / "not-there");
    tmp.set(missing);
    platform::ScratchFile c;
    std::string error;
    EXPECT_FALSE(c.create(".wav", error));
    EXPECT_EQ(error, "TMP=" + missing +
                         ": not a folder that can be written, which scratch "
                         "files need");
}

}  // namespace
