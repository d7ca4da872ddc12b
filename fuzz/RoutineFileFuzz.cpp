// Any bytes read as a routine file give entries or a reason naming the line, never both;
// every entry read is a valid siteswap with 1 to 99 loops, written back it reads the same,
// and a small routine builds or says why not, with every point finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "notation/SiteSwap.h"
#include "patterns/RoutineFile.h"
#include "transition/RoutinePattern.h"

namespace {

using patternfile::RoutineFile;

void checkPointsFinite(RoutinePattern& routine) {
    for (int32_t i = 0; i <= 16; ++i) {
        routine.computePointsAtTime(routine.endLoop() * static_cast<float>(i) / 16.0f);
        for (int32_t b = 0; b < routine.numberOfBalls(); ++b) {
            const Point p = routine.pointForBallNumber(b);
            FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y), "a ball off the number line");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::currentInput().assign(reinterpret_cast<const char*>(data), size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const RoutineFile::Check check = [](const std::string& p) { return SiteSwap::check(p); };
    const auto read = RoutineFile::parse(bytes, check);
    if (!read) {
        FUZZ_CHECK(read.why().rfind("line ", 0) == 0 || read.why().rfind("the routine", 0) == 0 ||
                       read.why().rfind("a routine", 0) == 0,
                   "a refusal that names no line: " + read.why());
        return 0;
    }
    std::string written;
    bool small = read->size() <= 4;
    for (const RoutineEntry& entry : read.value()) {
        FUZZ_CHECK(entry.loops >= 1 && entry.loops <= RoutineEntry::kMostLoops, "loops");
        FUZZ_CHECK(SiteSwap::check(entry.siteswap).ok(), "an invalid siteswap read");
        written += entry.siteswap + " " + std::to_string(entry.loops) + "\n";
        small = small && entry.siteswap.size() <= 12;
    }
    const auto back = RoutineFile::parse(written, check);
    FUZZ_CHECK(back.ok() && back->size() == read->size(), "written back, it reads otherwise");
    for (std::size_t i = 0; i < back->size(); ++i) {
        FUZZ_CHECK(back.value()[i].siteswap == read.value()[i].siteswap &&
                       back.value()[i].loops == read.value()[i].loops,
                   "written back, an entry changed");
    }
    if (small) {
        auto routine = RoutinePattern::build(read.value());
        if (routine) {
            checkPointsFinite(*routine.value());
        } else {
            FUZZ_CHECK(!routine.why().empty(), "refused without a reason");
        }
    }
    return 0;
}
