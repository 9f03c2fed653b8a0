#include "support/environment.h"

#include <cstdlib>

void setEnvironment(const char* name, const char* value, bool replace) {
    if (replace || std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
}
