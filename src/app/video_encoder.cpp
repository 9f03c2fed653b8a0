#include "app/video_encoder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

#include "app/exit_status.h"
#include "app/video_codec.h"
#include "platform/file_system.h"
#include "platform/output_file.h"

namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 on every system, whatever the narrow character set of the C library.
fs::path utf8Path(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// The containers written: H.264 and AAC in all but .webm, which takes VP9 and Opus.
constexpr std::array<const char*, 4> containerExtensions{".mp4", ".mov", ".mkv", ".webm"};

std::string extensionOf(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The last lines ffmpeg wrote on its error output, which say why it failed; one indented
// line each.
std::string lastLinesOf(const std::string& path) {
    constexpr size_t kept = 5;
    std::ifstream log(utf8Path(path));
    std::deque<std::string> last;
    for (std::string line; std::getline(log, line);) {
        if (!line.empty()) {
            last.push_back(line);
            if (last.size() > kept) {
                last.pop_front();
            }
        }
    }
    std::string text;
    for (const std::string& line : last) {
        text += "\n  " + line;
    }
    return text;
}

}  // namespace

bool VideoEncoder::supports(const std::string& path) {
    if (path == standardOutput) {
        return true;
    }
    const std::string extension = extensionOf(path);
    return std::find(containerExtensions.begin(), containerExtensions.end(), extension) !=
           containerExtensions.end();
}

std::string VideoEncoder::supportedExtensions() {
    std::string list;
    for (const char* extension : containerExtensions) {
        if (!list.empty()) {
            list += ' ';
        }
        list += extension;
    }
    return list;
}

std::string VideoEncoder::findFfmpeg() {
    return platform::findProgram("ffmpeg");
}

std::vector<std::string> VideoEncoder::arguments(const Settings& s) {
    // HD pictures are converted and tagged as BT.709, smaller ones as BT.601, as players assume
    // by size when a video says nothing.
    const bool hd = s.height >= 720;
    const std::string matrix = hd ? "bt709" : "bt601";
    const std::string tag = hd ? "bt709" : "smpte170m";
    std::vector<std::string> args{
        "ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
        // The frames: raw BGRA, bottom row first.
        "-f", "rawvideo", "-pix_fmt", "bgra", "-video_size",
        std::to_string(s.width) + "x" + std::to_string(s.height), "-framerate",
        std::to_string(s.fps), "-i", "pipe:0",
        // The sound, from the moment of the first frame on.
        "-ss", number(s.audioStartSeconds), "-i", s.audioPath, "-map", "0:v", "-map", "1:a",
        "-shortest",
        // Upright, even-sized as 4:2:0 chroma needs, in limited range through the size's matrix.
        "-vf",
        "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2,scale=out_color_matrix=" + matrix +
            ":out_range=tv,format=yuv420p",
        "-colorspace", tag, "-color_primaries", tag, "-color_trc", tag, "-color_range", "tv"};
    const std::vector<std::string> codec =
        VideoCodec::forVideo(s.path).encoderArguments(s.quality, s.preset);
    args.insert(args.end(), codec.begin(), codec.end());
    if (s.path == standardOutput) {
        args.insert(args.end(), {"-f", "matroska", "pipe:1"});
        return args;
    }
    if (extensionOf(s.path) == ".mp4" || extensionOf(s.path) == ".mov") {
        args.insert(args.end(), {"-movflags", "+faststart"});
    }
    args.push_back(s.writePath);
    return args;
}

bool VideoEncoder::start(const Settings& settings, std::string& error) {
    settings_ = settings;
    // ffmpeg's messages go to the temporary folder, so that a full disk under the video does
    // not also swallow the reason.
    std::string scratch;
    if (!platform::temporaryFolder(scratch, error)) {
        return false;
    }
    const fs::path log =
        utf8Path(scratch) /
        ("quillarven-ffmpeg-" + std::to_string(platform::file_system::processId()) + ".log");
    const std::u8string logName = log.u8string();
    logPath_.assign(logName.begin(), logName.end());
    const std::string ffmpeg = findFfmpeg();
    if (ffmpeg.empty()) {
        error = ffmpegMissing();
        return false;
    }
    return ffmpeg_.start(ffmpeg, arguments(settings), logPath_, error);
}

bool VideoEncoder::writeFrame(const std::vector<uint8_t>& frame, std::string& error) {
    if (ffmpeg_.write(frame.data(), frame.size())) {
        return true;
    }
    std::string why;
    waitForFfmpeg(why);
    error = settings_.path + ": ffmpeg stopped taking frames" + (why.empty() ? "" : ": " + why);
    return false;
}

bool VideoEncoder::waitForFfmpeg(std::string& error) {
    std::string ending;
    if (ffmpeg_.wait(ending)) {
        return true;
    }
    if (!ending.empty()) {
        error = ending + lastLinesOf(logPath_);
    }
    return false;
}

bool VideoEncoder::finish(std::string& error) {
    std::string why;
    if (!waitForFfmpeg(why)) {
        error = settings_.path + ": " + why;
        abandon();
        return false;
    }
    std::error_code code;
    fs::remove(utf8Path(logPath_), code);
    return true;
}

void VideoEncoder::abandon() {
    ffmpeg_.terminate();
    std::string ignored;
    waitForFfmpeg(ignored);
    std::error_code code;
    fs::remove(utf8Path(logPath_), code);
}

VideoEncoder::~VideoEncoder() {
    if (ffmpeg_.running()) {
        abandon();
    }
}
