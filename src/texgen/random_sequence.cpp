#include "texgen/random_sequence.h"

RandomSequence& processRandom() {
    static RandomSequence sequence;
    return sequence;
}

float randomFloat(float scale) {
    return processRandom().nextFloat(scale);
}
