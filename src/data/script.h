#pragma once

#include <array>

#include "show/timeline_event.h"

// The 22 display words: 0-7 the opening titles, 8-21 the greetings.
extern const std::array<const char*, 22> textTable;

// The show's 108 events in the order they are appended; the order is part of the script.
extern const std::array<TimelineEvent, 108> showScript;
