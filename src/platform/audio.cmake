# The audio devices: SDL2's output and an in-memory one for tests.
target_sources(qv_platform PRIVATE sdl_audio_device.cpp memory_audio_device.cpp)
