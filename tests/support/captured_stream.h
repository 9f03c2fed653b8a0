#pragma once

#include <cstdio>
#include <string>

// A stream for code that prints to a FILE*, whose bytes the test reads back.
class CapturedStream {
public:
    CapturedStream();
    ~CapturedStream();
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;

    std::FILE* stream() const { return stream_; }
    // Everything written so far.
    std::string contents();

private:
    std::FILE* stream_ = nullptr;
    char* memory_ = nullptr;
    size_t size_ = 0;
};
