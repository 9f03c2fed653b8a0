#include <memory>

#include "app/show_setup.h"
#include "effects/glow_effect.h"
#include "fluid/vapour_effect_2d.h"

// One line per slot that holds an effect; slots 0 and 3 stay empty.
EffectTable::Makers showEffects() {
    EffectTable::Makers makers;
    makers[5] = [] { return std::make_unique<GlowEffect>(); };
    makers[2] = [] { return std::make_unique<VapourEffect2D>(); };
    return makers;
}
