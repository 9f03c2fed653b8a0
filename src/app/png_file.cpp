#include "app/png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/output_file.h"
#include "platform/png_encoder.h"

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    platform::OutputFile file;
    if (!file.open(path, false, error)) {
        return false;
    }
    errno = 0;
    if (!platform::encodePng(file.stream(), width, height, rgba.data())) {
        error = path + ": cannot write the image" +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return file.commit(error);
}
