#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/child_process.h"

// Encodes raw frames and a WAV file into a video through the ffmpeg program found on PATH:
// frames go to its standard input, the audio is read from the file. ffmpeg writes the file it
// is given; putting it in place is the caller's (the capture writes a temporary file beside
// the target and renames it only when ffmpeg has finished it). The path "-" streams Matroska
// to standard output.
class VideoEncoder {
public:
    struct Settings {
        std::string path;       // .mp4 .mov .mkv (H.264 + AAC), .webm (VP9 + Opus) or "-"
        std::string writePath;  // what ffmpeg writes, with the same extension
        int width = 640;
        int height = 480;
        uint32_t fps = 60;
        std::string audioPath;         // a WAV file
        double audioStartSeconds = 0;  // where in the WAV the first frame lies
        int quality = -1;              // the codec's constant-rate factor; -1 its default
        std::string preset;            // H.264's speed preset; empty for medium
    };

    // The path that streams Matroska (H.264 + AAC) to standard output.
    static constexpr const char* standardOutput = "-";

    ~VideoEncoder();

    // True when the extension names a container this encoder writes.
    static bool supports(const std::string& path);
    // The extensions of the containers written, separated by spaces.
    static std::string supportedExtensions();
    // The ffmpeg program on PATH, or empty.
    static std::string findFfmpeg();

    bool start(const Settings& settings, std::string& error);
    // One frame of width * height BGRA pixels, bottom row first as GL reads them.
    bool writeFrame(const std::vector<uint8_t>& bgraBottomUp, std::string& error);
    // Ends the stream and waits for ffmpeg to finish the video.
    bool finish(std::string& error);
    // Stops ffmpeg.
    void abandon();

    // ffmpeg's arguments for the settings.
    static std::vector<std::string> arguments(const Settings& settings);

private:
    bool waitForFfmpeg(std::string& error);

    Settings settings_;
    std::string logPath_;
    platform::ChildProcess ffmpeg_;
};
