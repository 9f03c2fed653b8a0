qv_gl_test(warp_plane_test SOURCES warp_plane_test.cpp DEPENDS qv_effects)
