# The text rasteriser: FreeType draws, fontconfig maps face names to font files.
target_sources(qv_platform PRIVATE text_rasteriser.cpp)
target_link_libraries(qv_platform PRIVATE Freetype::Freetype Fontconfig::Fontconfig)
