/*
 * Hands out one zero-filled static sample, recognised by its address.
 */
#include "music/sample.h"

Sample* emptySample() {
    static Sample empty{};
    return &empty;
}
