// Every test binary finds the source and build folders in QV_SOURCE_DIR and QV_BINARY_DIR; the
// build bakes them in, and the environment may override them.
#include <cstdlib>

namespace {
const bool pathsSet = [] {
    setenv("QV_SOURCE_DIR", QV_SOURCE_DIR, 0);
    setenv("QV_BINARY_DIR", QV_BINARY_DIR, 0);
    return true;
}();
}  // namespace
