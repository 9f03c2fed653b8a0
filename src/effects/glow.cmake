list(APPEND QV_EFFECT_SOURCES glow_effect.cpp)
