#include "show/effect_table.h"

#include "gfx/gl.h"

void EffectTable::build(const Makers& makers, Slots later) {
    for (auto& slot : slots_) {
        slot.reset();
    }
    pending_.clear();
    nextPending_ = 0;
    for (int slot : constructionOrder) {
        if (!makers[slot]) {
            continue;
        }
        if (later.test(slot)) {
            pending_.push_back({slot, makers[slot]});
        } else {
            slots_[slot] = makers[slot]();
        }
    }
}

bool EffectTable::buildNextPending() {
    if (pendingCount() == 0) {
        return false;
    }
    Pending& next = pending_[nextPending_++];
    slots_[next.slot] = next.maker();
    next.maker = nullptr;
    return true;
}

Effect* EffectTable::get(int slot) {
    for (size_t i = nextPending_; i < pending_.size(); ++i) {
        if (pending_[i].slot == slot) {
            while (nextPending_ <= i) {
                buildNextPending();
            }
            break;
        }
    }
    return slots_[slot].get();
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
    bool screenIsBlack = true;
    for (auto& effect : slots_) {
        if (effect != nullptr && effect->enabled) {
            if (screenIsBlack) {
                effect->renderOverBlack(timeMs);
            } else {
                effect->render(timeMs);
            }
            screenIsBlack = false;
        }
    }
}

void EffectTable::prepareDrawing() {
    for (auto& effect : slots_) {
        if (effect != nullptr) {
            effect->prepareDrawing();
        }
    }
}
