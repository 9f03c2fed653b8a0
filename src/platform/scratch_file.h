#pragma once

#include <cstdio>
#include <string>

namespace platform {

// A file of this run in the temporary folder, under a new name no other file has, readable
// only by its user (on Windows, through that folder's permissions) and removed when it goes
// out of scope.
class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Creates the file, its name ending in `suffix`, open for writing.
    bool create(const char* suffix, std::string& error);
    // Closes the stream; the file stays until the end of scope.
    bool close(std::string& error);
    std::FILE* stream() const { return file_; }
    const std::string& path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    std::string path_;
};

}  // namespace platform
