#pragma once

#include <ctime>

// CPU seconds of this thread spent in the calls handed to it: time the thread waited for a
// core on the shared machine is not counted.
class Stopwatch {
public:
    template <typename Work>
    void time(Work work) {
        const double start = threadSeconds();
        work();
        total_ += threadSeconds() - start;
    }
    double seconds() const { return total_; }

private:
    static double threadSeconds() {
        timespec now;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
    }

    double total_ = 0.0;
};
