#!/bin/sh
# The fog world's and the glow section's frames twice on the headless display: as drawn, and
# with Mesa's no-op driver, which drops every draw below its front end. The second run is the
# time of our own code per frame (with the GL front end's bookkeeping, without the driver's
# vertex, raster and fragment work).
# Usage: own_time.sh BUILD_DIR [benchmark options]
set -eu
bench="$1/bench/scene_effects/fog_world_bench"
shift
echo "as drawn:"
"$bench" "$@"
echo "without the driver's drawing (GALLIUM_NOOP=1):"
GALLIUM_NOOP=1 "$bench" "$@"
