#include "support/captured_stream.h"

#include <cstdlib>

// Windows has no stream in memory: a binary file in the temporary folder, deleted when closed
// ("D") and kept in the cache where it can be ("T").
CapturedStream::CapturedStream() {
    char* name = _tempnam(nullptr, "qv-captured-");
    if (name != nullptr) {
        stream_ = std::fopen(name, "w+bTD");
        std::free(name);
    }
}

CapturedStream::~CapturedStream() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
}

std::string CapturedStream::contents() {
    std::string text;
    if (stream_ == nullptr) {
        return text;
    }
    std::fflush(stream_);
    const long end = std::ftell(stream_);
    std::rewind(stream_);
    text.resize(static_cast<size_t>(end));
    text.resize(std::fread(text.data(), 1, text.size(), stream_));
    std::fseek(stream_, end, SEEK_SET);
    return text;
}
