#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "show/effect.h"

// The eleven effect slots; the slot index is the drawing order. The table owns the effects.
class EffectTable {
public:
    static constexpr int slotCount = 11;
    using Maker = std::function<std::unique_ptr<Effect>()>;
    using Makers = std::array<Maker, slotCount>;  // indexed by slot; empty for an empty slot

    // The order in which the slots' effects are constructed. Generators draw on the one random
    // sequence in this order, so what they make depends on it.
    static constexpr std::array<int, 9> constructionOrder{5, 2, 4, 6, 7, 9, 8, 1, 10};

    // Constructs the effects of the given makers in construction order. The extension entry
    // points must have been loaded (the effects create programs and textures).
    void build(const Makers& makers);

    Effect* get(int slot) const { return slots_[slot].get(); }
    // Sets the effect's enabled flag; enabling (even an enabled effect) also starts it.
    void setEnabled(int slot, bool on, uint32_t timeMs);
    // Clears the current framebuffer to black and draws every enabled effect in slot order.
    void renderAll(uint32_t timeMs);

private:
    std::array<std::unique_ptr<Effect>, slotCount> slots_;
};
