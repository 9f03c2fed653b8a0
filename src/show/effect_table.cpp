#include "show/effect_table.h"

#include "gfx/gl.h"

void EffectTable::build(const Makers& makers) {
    for (auto& slot : slots_) {
        slot.reset();
    }
    for (int slot : constructionOrder) {
        if (makers[slot]) {
            slots_[slot] = makers[slot]();
        }
    }
}

void EffectTable::setEnabled(int slot, bool on, uint32_t timeMs) {
    Effect* effect = get(slot);
    if (effect == nullptr) {
        return;
    }
    effect->enabled = on;
    if (on) {
        effect->start(timeMs);
    }
}

void EffectTable::renderAll(uint32_t timeMs) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (auto& effect : slots_) {
        if (effect != nullptr && effect->enabled) {
            effect->render(timeMs);
        }
    }
}
