#pragma once

#include <ostream>

// Test tables name their cases; test output shows a case by its name, not its bytes. In the
// unnamed namespace, where the tables' case types live.
namespace {

template <class Case>
requires requires(const Case& c) {
    c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

}  // namespace
