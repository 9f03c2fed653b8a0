#include "music/mix_path.h"

namespace {

MixPath widestAvailable() {
    if (mixPathAvailable(MixPath::avx512)) {
        return MixPath::avx512;
    }
    return mixPathAvailable(MixPath::avx2) ? MixPath::avx2 : MixPath::plain;
}

MixPath& chosen() {
    static MixPath path = widestAvailable();
    return path;
}

}  // namespace

bool mixPathAvailable(MixPath path) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    switch (path) {
        case MixPath::plain:
            return true;
        case MixPath::avx2:
            return __builtin_cpu_supports("avx2");
        case MixPath::avx512:
            return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f");
    }
    return false;
#else
    return path == MixPath::plain;
#endif
}

MixPath mixPath() {
    return chosen();
}

bool useMixPath(MixPath path) {
    if (!mixPathAvailable(path)) {
        return false;
    }
    chosen() = path;
    return true;
}
