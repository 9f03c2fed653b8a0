#include "platform/scratch_file.h"

#include <random>

#include "platform/file_system.h"
#include "platform/output_file.h"

namespace platform {

namespace {

// Six letters or digits, drawn anew for each attempt so that a name cannot be foreseen.
std::string randomTag(std::random_device& source) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string tag(6, ' ');
    for (char& c : tag) {
        c = letters[pick(source)];
    }
    return tag;
}

}  // namespace

bool ScratchFile::create(const char* suffix, std::string& error) {
    std::string folder;
    if (!temporaryFolder(folder, error)) {
        return false;
    }
    const char last = folder.empty() ? '/' : folder.back();
    const std::string prefix = folder + (last == '/' || last == '\\' ? "" : "/") + "quillarven-";
    std::random_device source;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = prefix + randomTag(source) + suffix;
        std::string why;
        const file_system::Created created =
            file_system::createNew(path, file_system::Access::Private, file_, why);
        if (created == file_system::Created::Yes) {
            path_ = path;
            return true;
        }
        if (created == file_system::Created::Failed) {
            break;
        }
    }
    error = folder + ": cannot create a scratch file";
    return false;
}

bool ScratchFile::close(std::string& error) {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) {
        error = path_ + ": cannot write the scratch file";
    }
    return closed;
}

ScratchFile::~ScratchFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    if (!path_.empty()) {
        file_system::remove(path_);
    }
}

}  // namespace platform
