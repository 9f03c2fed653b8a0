#include <memory>

#include "app/show_generation.h"
#include "app/show_setup.h"
#include "effects/fade_effect.h"
#include "effects/fog_world_effect.h"
#include "effects/glow_effect.h"
#include "effects/grain_effect.h"
#include "effects/harmonic_object_effect.h"
#include "effects/title_text_effect.h"
#include "effects/warp_plane_effect.h"
#include "fluid/vapour_effect_2d.h"
#include "fluid/vapour_effect_3d.h"

// One line per slot that holds an effect, in slot order; slots 0 and 3 stay empty. The table
// constructs them in its own construction order, whatever the order here.
EffectTable::Makers showEffects(const std::shared_ptr<ShowGeneration>& generation,
                                bool reduceFlashes) {
    EffectTable::Makers makers;
    makers[1] = [generation] {
        return generation ? std::make_unique<WarpPlaneEffect>(generation->warpPlaneParts())
                          : std::make_unique<WarpPlaneEffect>();
    };
    makers[2] = [] { return std::make_unique<VapourEffect2D>(); };
    makers[4] = [generation] {
        return generation ? std::make_unique<FogWorldEffect>(generation->fogWorldParts())
                          : std::make_unique<FogWorldEffect>();
    };
    makers[5] = [] { return std::make_unique<GlowEffect>(); };
    makers[6] = [generation] {
        return generation
                   ? std::make_unique<HarmonicObjectEffect>(generation->harmonicObjectParts())
                   : std::make_unique<HarmonicObjectEffect>();
    };
    makers[7] = [] { return std::make_unique<VapourEffect3D>(); };
    makers[8] = [] { return std::make_unique<TitleTextEffect>(); };
    makers[9] = [generation] {
        return generation ? std::make_unique<GrainEffect>(generation->grainParts())
                          : std::make_unique<GrainEffect>();
    };
    makers[10] = [reduceFlashes] { return std::make_unique<FadeEffect>(reduceFlashes); };
    return makers;
}

DeferredBuilding::Generation showEffectsGeneration(
    const std::shared_ptr<ShowGeneration>& generation) {
    return {[generation] { generation->startLater(); },
            [generation] { return generation->laterDone(); }};
}
