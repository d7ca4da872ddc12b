#pragma once

#include <cstdint>
#include <string>

// One entry's stretch of a routine, in routine time.
struct RoutineSegment {
    int32_t entry = 0;         // index into the routine's entries
    int32_t pass = 0;          // the pass of the round it plays in, from 0
    float start = 0, end = 0;  // the entry's loops
    float bridgeEnd = 0;       // end of the bridge into the next entry (start of the next)
    std::string bridge;        // the bridge's notation ("" for none)
    bool juggled = true;       // false where the glide had to join them
};
