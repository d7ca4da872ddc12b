#pragma once

#include <vector>

#include "patterns/Entry.h"
#include "patterns/Format.h"
#include "patterns/RoutineItem.h"

namespace patternfile {

// What a pattern file holds, in file order.
struct Contents {
    Format format = Format::PlainText;
    std::vector<Entry> entries;
    int skippedItems = 0;               // list file items that are not strings
    std::vector<RoutineItem> routines;  // a list file's routines, in file order
};

}  // namespace patternfile
