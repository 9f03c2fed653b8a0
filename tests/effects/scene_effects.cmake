qv_gl_test(branch_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/../scene/branch_test.cpp
           DEPENDS qv_scene qv_texgen)
qv_gl_test(fog_world_test SOURCES fog_world_test.cpp DEPENDS qv_effects)
qv_gl_test(harmonic_object_test SOURCES harmonic_object_test.cpp DEPENDS qv_effects)
