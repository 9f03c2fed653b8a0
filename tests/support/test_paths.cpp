// Every test binary finds the source and build folders in QV_SOURCE_DIR and QV_BINARY_DIR; the
// build bakes them in, and the environment may override them.
#include "support/environment.h"

namespace {
const bool pathsSet = [] {
    setEnvironment("QV_SOURCE_DIR", QV_SOURCE_DIR, false);
    setEnvironment("QV_BINARY_DIR", QV_BINARY_DIR, false);
    return true;
}();
}  // namespace
