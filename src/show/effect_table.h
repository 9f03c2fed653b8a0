#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "show/effect.h"

// The eleven effect slots; the slot index is the drawing order. The table owns the effects.
class EffectTable {
public:
    static constexpr int slotCount = 11;
    using Maker = std::function<std::unique_ptr<Effect>()>;
    using Makers = std::array<Maker, slotCount>;  // indexed by slot; empty for an empty slot
    using Slots = std::bitset<slotCount>;

    // The order in which the slots' effects are constructed. Generators draw on the one random
    // sequence in this order, so what they make depends on it.
    static constexpr std::array<int, 9> constructionOrder{5, 2, 4, 6, 7, 9, 8, 1, 10};

    // Constructs the effects of the given makers in construction order. The extension entry
    // points must have been loaded (the effects create programs and textures). The slots named
    // in `later` are left pending: their effects are constructed, still in construction order,
    // by buildNextPending, or at the latest by the first get of their slot. Their makers must
    // then not draw from the process's random sequence.
    void build(const Makers& makers, Slots later = {});

    // The effect in the slot, null when the slot is empty. A pending effect is constructed
    // first, after every pending one before it in construction order.
    Effect* get(int slot);
    // Sets the effect's enabled flag; enabling (even an enabled effect) also starts it.
    void setEnabled(int slot, bool on, uint32_t timeMs);
    // Clears the current framebuffer to black and draws every enabled effect in slot order; the
    // first of them renders over black.
    void renderAll(uint32_t timeMs);

    // Prepares the drawing of every effect constructed so far (see Effect::prepareDrawing).
    void prepareDrawing();

    // Constructs the first pending effect; false when none was pending.
    bool buildNextPending();
    size_t pendingCount() const { return pending_.size() - nextPending_; }

private:
    struct Pending {
        int slot;
        Maker maker;
    };

    std::array<std::unique_ptr<Effect>, slotCount> slots_;
    std::vector<Pending> pending_;  // in construction order
    size_t nextPending_ = 0;
};
