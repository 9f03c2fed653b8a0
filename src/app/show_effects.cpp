#include <memory>

#include "app/show_setup.h"

// One line per slot that holds an effect; slots 0 and 3 stay empty.
EffectTable::Makers showEffects() {
    EffectTable::Makers makers;
    return makers;
}
