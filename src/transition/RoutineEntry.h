#pragma once

#include <cstdint>
#include <string>

// One pattern of a routine and how long it plays.
struct RoutineEntry {
    std::string siteswap;  // as the list stores it
    int32_t loops = 1;     // 1 to kMostLoops
    std::string title;     // may be empty
    std::string style;     // hand style text; empty is the default style

    static constexpr int32_t kMostLoops = 99;
};
