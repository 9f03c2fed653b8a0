#include "support/captured_stream.h"

#include <cstdlib>

CapturedStream::CapturedStream() : stream_(open_memstream(&memory_, &size_)) {}

CapturedStream::~CapturedStream() {
    std::fclose(stream_);
    std::free(memory_);
}

std::string CapturedStream::contents() {
    std::fflush(stream_);
    return std::string(memory_, size_);
}
