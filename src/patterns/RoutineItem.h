#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace patternfile {

// A routine kept in a list file: its name and its entries in playing order. Each entry is
// kept as it was written, readable or not, so that nothing is lost on the way back.
struct RoutineItem {
    struct Entry {
        std::string siteswap;
        int32_t loops = 1;              // 1 to 99
        std::string title;              // empty when none
        std::string style;              // the hand style's text; empty for the default
        std::string otherMembers = {};  // unknown members, as in list entries (Entry)
        bool operator==(const Entry&) const = default;
    };

    static constexpr int32_t kMinLoops = 1;
    static constexpr int32_t kMaxLoops = 99;

    std::string name;
    std::vector<Entry> entries;
    std::string otherMembers = {};  // unknown members, as in list entries (Entry)
    bool operator==(const RoutineItem&) const = default;
};

}  // namespace patternfile
