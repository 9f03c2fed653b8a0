# The show's song is composed at build time by tools/composer (target qv_song), which writes
# its bytes as a C++ source into the build tree.
set(QV_SONG_SOURCE_PATH ${PROJECT_BINARY_DIR}/tools/composer/song_data.cpp)
set_source_files_properties(${QV_SONG_SOURCE_PATH} PROPERTIES GENERATED TRUE)
target_sources(qv_data PRIVATE ${QV_SONG_SOURCE_PATH})
add_dependencies(qv_data qv_song)
