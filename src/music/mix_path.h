#pragma once

// Which frame loops the mixer runs. Every path gives the same bits; they differ only in speed.
enum class MixPath {
    plain,   // two frames at a time in SSE2 where the compiler targets it, else one
    avx2,    // four frames at a time
    avx512,  // eight frames at a time, then four
};

// Whether this processor can run the path.
bool mixPathAvailable(MixPath path);
// The path in use: the widest this processor has, unless chosen otherwise.
MixPath mixPath();
// Chooses the path, for tests and benchmarks that compare them; an unavailable one is refused.
bool useMixPath(MixPath path);
