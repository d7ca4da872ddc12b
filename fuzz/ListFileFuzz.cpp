// Any bytes read as a list file give the entries it holds or a reason to refuse it, never
// both; their strings are well-formed UTF-8 (the application hands them to its toolkit as
// such); a list that was read is written back and read again unchanged, imported texts
// kept, routines with them, and its other items (counted) left out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "patterns/ListFileFormat.h"
#include "patterns/PatternFile.h"

namespace {

std::vector<std::string> siteswapsOf(const patternfile::Contents& contents) {
    std::vector<std::string> siteswaps;
    for (const patternfile::Entry& entry : contents.entries) {
        siteswaps.push_back(entry.siteswap);
        siteswaps.push_back(entry.storedForm());
    }
    return siteswaps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::currentInput().assign(reinterpret_cast<const char*>(data), size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<patternfile::Contents> read =
        patternfile::read(bytes, patternfile::Format::ListFile);
    if (!read) {
        FUZZ_CHECK(!read.why().empty(), "refused without a reason");
        return 0;
    }
    const std::vector<std::string> siteswaps = siteswapsOf(read.value());
    for (const std::string& siteswap : siteswaps) {
        FUZZ_CHECK(patternfile::isUtf8(siteswap), "a string that is not UTF-8");
    }
    for (const patternfile::RoutineItem& routine : read->routines) {
        FUZZ_CHECK(patternfile::isUtf8(routine.name), "a routine name that is not UTF-8");
        for (const patternfile::RoutineItem::Entry& entry : routine.entries) {
            FUZZ_CHECK(patternfile::isUtf8(entry.siteswap) && patternfile::isUtf8(entry.title) &&
                           patternfile::isUtf8(entry.style),
                       "a routine entry that is not UTF-8");
            FUZZ_CHECK(entry.loops >= patternfile::RoutineItem::kMinLoops &&
                           entry.loops <= patternfile::RoutineItem::kMaxLoops,
                       "loops out of range");
        }
    }
    const std::string written = patternfile::ListFileFormat::write(read->entries, read->routines);
    FUZZ_CHECK(patternfile::formatFor("", written) == patternfile::Format::ListFile,
               "written list not recognised as one");
    const Result<patternfile::Contents> again =
        patternfile::read(written, patternfile::Format::ListFile);
    FUZZ_CHECK(again.ok(), "written list unreadable: " + again.why());
    FUZZ_CHECK(siteswapsOf(again.value()) == siteswaps, "written list reads back different");
    FUZZ_CHECK(again->routines == read->routines, "written routines read back different");
    FUZZ_CHECK(again->skippedItems == 0, "written list has items that are not strings");
    return 0;
}
