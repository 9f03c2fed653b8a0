list(APPEND QV_EFFECT_SOURCES fade_effect.cpp title_text_effect.cpp grain_effect.cpp)
