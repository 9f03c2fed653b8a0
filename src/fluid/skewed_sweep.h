#pragma once

#include <algorithm>

// One in-place Gauss-Seidel sweep over the n x n interior of a bordered plane, in an order that
// gives exactly the values of visiting outer index a = 1..n, and for each a the inner index
// b = 1..n. Cell (a, b) is at first + a * outerStep + b * innerStep, and its update may read
// (a - 1, b) and (a, b - 1) as already updated and (a + 1, b) and (a, b + 1) as not yet.
//
// A plain sweep is one long chain of dependent updates, each waiting for the one before it.
// Here blocks of `lanes` outer lines are walked together along a diagonal: at step t line c of
// the block updates inner index t - c. Both cells an update reads as new were written in an
// earlier step, the ones it reads as old are written in a later step, and the updates of one
// step are independent of each other, so the processor overlaps them.
template <typename Update>
inline void skewedSweep(int n, int first, int outerStep, int innerStep, Update update) {
    constexpr int lanes = 8;
    const int laneStep = outerStep - innerStep;
    for (int blockStart = 1; blockStart <= n; blockStart += lanes) {
        const int width = std::min(lanes, n - blockStart + 1);
        const int blockFirst = first + blockStart * outerStep;
        for (int t = 1; t < n + width; ++t) {
            const int lowLane = std::max(0, t - n);
            const int highLane = std::min(width - 1, t - 1);
            int cell = blockFirst + lowLane * outerStep + (t - lowLane) * innerStep;
            for (int lane = lowLane; lane <= highLane; ++lane, cell += laneStep) {
                update(cell);
            }
        }
    }
}
