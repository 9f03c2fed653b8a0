list(APPEND QV_EFFECT_SOURCES warp_plane_effect.cpp)
