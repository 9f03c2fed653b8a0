#include <memory>

#include "app/show_setup.h"
#include "effects/glow_effect.h"

// One line per slot that holds an effect; slots 0 and 3 stay empty.
EffectTable::Makers showEffects() {
    EffectTable::Makers makers;
    makers[5] = [] { return std::make_unique<GlowEffect>(); };
    return makers;
}
