#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {

namespace fs = std::filesystem;

std::string because(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

bool sameFile(const struct stat& a, const std::string& otherPath) {
    struct stat b {};
    return stat(otherPath.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The folder a new file at `path` goes into, which must exist and be one.
bool folderExists(const std::string& path, std::string& error) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        error = because(path, errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        error = because(path, ENOTDIR);
        return false;
    }
    return true;
}

// A new file beside `target`, hidden and named after it, keeping its extension for programs
// that choose a format by it. Created exclusively, with the mode a new file gets (0666 less
// the umask).
int createTemporaryBeside(const fs::path& target, std::string& path) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = "." + target.stem().string() + ".partial-" +
                                 std::to_string(getpid()) + "-" + std::to_string(attempt) +
                                 target.extension().string();
        path = (folder / name).string();
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool OutputFile::check(const std::string& path, bool allowStandardOutput, std::string& error,
                       const std::string& input) {
    if (path == "-") {
        if (!allowStandardOutput) {
            error = "- (standard output) cannot take this output";
            return false;
        }
        return true;
    }
    if (path.empty()) {
        error = "no output file named";
        return false;
    }
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            error = because(path, errno);
            return false;
        }
        // A new file: its folder must be there.
        return folderExists(path, error);
    }
    if (S_ISDIR(status.st_mode)) {
        error = path + ": is a folder; a file is wanted";
        return false;
    }
    if (!input.empty() && sameFile(status, input)) {
        error = path + ": is the input itself; give another output name";
        return false;
    }
    return true;
}

bool OutputFile::open(const std::string& path, bool allowStandardOutput, std::string& error,
                      const std::string& input) {
    abandon();
    if (!check(path, allowStandardOutput, error, input)) {
        return false;
    }
    if (path == "-") {
        kind_ = Kind::StandardOutput;
        writtenPath_ = "standard output";
        stream_ = stdout;
        return true;
    }
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    int fd = -1;
    if (exists && !S_ISREG(status.st_mode)) {
        kind_ = Kind::Special;
        writtenPath_ = path;
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        kind_ = Kind::Regular;
        // Through a link, the file it names is replaced, not the link.
        std::error_code code;
        const fs::path resolved = exists ? fs::canonical(path, code) : fs::path(path);
        target_ = code ? path : resolved.string();
        fd = createTemporaryBeside(target_, writtenPath_);
        if (fd < 0) {
            const int why = errno;
            writtenPath_.clear();
            return fail(error, because(path, why));
        }
    }
    if (fd < 0) {
        return fail(error, because(path, errno));
    }
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        const int why = errno;
        ::close(fd);
        return fail(error, because(path, why));
    }
    // A render hands over a few thousand frames at a time; writing those one by one made the
    // system calls a third of a render's time. (glibc ignores a size given without a buffer.)
    buffer_.resize(bufferBytes);
    std::setvbuf(stream_, buffer_.data(), _IOFBF, buffer_.size());
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (stream_ == nullptr) {
        return fail(error, writtenPath_ + ": not open");
    }
    const std::string name = kind_ == Kind::Regular ? target_ : writtenPath_;
    if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) {
        return fail(error, because(name, errno != 0 ? errno : EIO));
    }
    if (kind_ == Kind::StandardOutput) {
        stream_ = nullptr;
        return true;
    }
    std::FILE* stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0) {
        return fail(error, because(name, errno));
    }
    if (kind_ == Kind::Regular && std::rename(writtenPath_.c_str(), target_.c_str()) != 0) {
        return fail(error, because(name, errno));
    }
    writtenPath_.clear();
    return true;
}

void OutputFile::abandon() {
    if (stream_ != nullptr && kind_ != Kind::StandardOutput) {
        std::fclose(stream_);
    }
    stream_ = nullptr;
    if (kind_ == Kind::Regular && !writtenPath_.empty()) {
        ::unlink(writtenPath_.c_str());
    }
    writtenPath_.clear();
}

bool OutputFile::fail(std::string& error, const std::string& why) {
    error = why;
    abandon();
    return false;
}

OutputFile::~OutputFile() {
    abandon();
}

bool temporaryFolder(std::string& folder, std::string& error) {
    const char* named = std::getenv("TMPDIR");
    const bool fromEnvironment = named != nullptr && *named != '\0';
    folder = fromEnvironment ? named : "/tmp";
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        access(folder.c_str(), W_OK | X_OK) != 0) {
        error = (fromEnvironment ? "TMPDIR=" : "") + folder +
                ": not a folder that can be written, which scratch files need";
        return false;
    }
    return true;
}

}  // namespace platform
