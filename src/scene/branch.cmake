# The branch generator: tapering, curling chains of mesh nodes grown from the random sequence.
target_sources(qv_scene PRIVATE branch.cpp branch_segment_node.cpp)
target_link_libraries(qv_scene PUBLIC qv_texgen)
