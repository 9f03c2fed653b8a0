qv_gl_test(glow_test SOURCES glow_test.cpp DEPENDS qv_effects)
qv_gl_test(glow_table_test SOURCES glow_table_test.cpp DEPENDS qv_app)
