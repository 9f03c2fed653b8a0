#include "support/environment.h"

#include <cstdlib>

void setEnvironment(const char* name, const char* value, bool replace) {
    setenv(name, value, replace ? 1 : 0);
}
