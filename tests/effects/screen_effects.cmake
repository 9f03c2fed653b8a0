qv_gl_test(screen_effects_test
  SOURCES fade_effect_test.cpp title_text_effect_test.cpp grain_effect_test.cpp
  DEPENDS qv_effects)
