#pragma once

#include <string>
#include <vector>

#include "show/effect.h"

// An effect that writes each call it receives into a shared log, as "<name> start 2022",
// "<name> render 10", "<name> render over black 10", "<name> prepare 0", "<name> event 136".
class RecordingEffect : public Effect {
public:
    RecordingEffect(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}

    void start(uint32_t timeMs) override { record("start", timeMs); }
    void render(uint32_t timeMs) override { record("render", timeMs); }
    void renderOverBlack(uint32_t timeMs) override { record("render over black", timeMs); }
    void prepareDrawing() override { record("prepare", 0); }
    void onEvent(const TimelineEvent& event) override { record("event", event.command); }

private:
    void record(const char* what, uint32_t value) {
        log_.push_back(name_ + " " + what + " " + std::to_string(value));
    }

    std::string name_;
    std::vector<std::string>& log_;
};
