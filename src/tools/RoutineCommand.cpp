#include "RoutineCommand.h"

#include <cmath>
#include <iostream>
#include <optional>

#include "patterns/RoutineFile.h"
#include "transition/RoutinePattern.h"

namespace {

// More lines than any script reading the points would want.
constexpr float kMostPointLines = 1000000.0f;

Result<std::shared_ptr<RoutinePattern>> readRoutine(const std::vector<std::string>& words,
                                                    const std::optional<std::string>& file) {
    Result<std::vector<RoutineEntry>> entries =
        patternfile::RoutineFile::fromArguments(words, file, SiteSwap::check);
    if (!entries) {
        return Refusal{entries.why()};
    }
    return RoutinePattern::build(std::move(entries).value());
}

}  // namespace

int runRoutineCommand(const std::vector<std::string>& args, UsageError usage) {
    std::vector<std::string> words;
    std::optional<std::string> file;
    std::optional<float> every;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--points-every") {
            float d = 0.0f;
            if (!hasValue || !parseTime(args[i + 1], d) || !(d > 0.0f)) {
                return usage("--points-every needs a time D greater than 0");
            }
            every = d;
            ++i;
        } else if (args[i] == "--routine-file" && hasValue && !file) {
            file = args[++i];
        } else if (args[i].rfind("--", 0) == 0) {
            return usage("unexpected argument '" + args[i] + "'");
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty() == !file) {
        return usage("routine needs PATTERN:LOOPS... or --routine-file F");
    }
    Result<std::shared_ptr<RoutinePattern>> built = readRoutine(words, file);
    if (!built) {
        std::cout << JsonLine().begin().key("reason").value(built.why()).end().str() << '\n';
        return kExitInvalid;
    }
    RoutinePattern& pattern = *built.value();
    // The segments tile one round; the points cover it.
    const float end = pattern.roundLength();
    if (every && end / *every > kMostPointLines) {
        return usage("--points-every " + formatFloat(*every) + " asks for more than " +
                     formatFloat(kMostPointLines) + " lines");
    }
    JsonLine line;
    line.begin().key("segments").beginArray();
    for (const RoutineSegment& segment : pattern.segments()) {
        const RoutineEntry& entry = pattern.entries()[static_cast<std::size_t>(segment.entry)];
        line.begin().key("siteswap").value(entry.siteswap).key("loops").value(entry.loops);
        line.key("start").value(segment.start).key("end").value(segment.end);
        line.key("bridgeEnd").value(segment.bridgeEnd);
        line.key("bridge").value(segment.bridge).key("juggled").value(segment.juggled);
        line.key("pass").value(segment.pass).end();
    }
    line.endArray().key("end").value(end).key("passes").value(pattern.passes());
    std::cout << line.end().str() << '\n';
    if (every) {
        const auto lines = static_cast<int64_t>(std::floor(end / *every));
        for (int64_t k = 0; k <= lines; ++k) {
            std::cout << pointsLine(pattern, static_cast<float>(k) * *every) << '\n';
        }
    }
    return 0;
}
