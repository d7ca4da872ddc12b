#include "BridgeCommand.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "transition/Bridge.h"

namespace {

// Asked for more than this, the answer would be a flood of near-copies.
constexpr long kMaxCount = 1000;

// A whole number from 0 to `highest`, or nothing.
std::optional<int32_t> wholeNumber(const std::string& text, long lowest, long highest) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < lowest || value > highest) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

int runBridgeCommand(const std::vector<std::string>& args, UsageError usage) {
    if (args.size() < 2 || args.size() % 2 != 0) {
        return usage("bridge needs FROM TO [--beat K] [--count N]");
    }
    int32_t beat = 0;
    int32_t count = 1;
    for (std::size_t i = 2; i < args.size(); i += 2) {
        if (args[i] == "--beat") {
            const auto value = wholeNumber(args[i + 1], 0, SiteSwapLimits::kMaxPeriod);
            if (!value) {
                return usage("expected --beat K with K a whole number from 0 to " +
                             std::to_string(SiteSwapLimits::kMaxPeriod));
            }
            beat = *value;
        } else if (args[i] == "--count") {
            const auto value = wholeNumber(args[i + 1], 1, kMaxCount);
            if (!value) {
                return usage("expected --count N with N a whole number from 1 to " +
                             std::to_string(kMaxCount));
            }
            count = *value;
        } else {
            return usage("bridge takes --beat K and --count N, not " + args[i]);
        }
    }
    const auto both = readFromAndTo(args, HandStyle());
    if (!both) {
        return kExitInvalid;
    }
    const auto& [from, to] = *both;
    const auto start = [&] {
        JsonLine line;
        line.begin().key("from").value(args[0]).key("to").value(args[1]).key("beat").value(beat);
        return line;
    };
    const Result<std::vector<Bridge>> found = findBridges(*from, beat, *to, count);
    if (!found) {
        std::cout << start().key("reason").value(found.why()).end().str() << '\n';
        return kExitInvalid;
    }
    for (const Bridge& bridge : found.value()) {
        JsonLine line = start();
        auto list = [&line](const char* name, const std::vector<int32_t>& values) {
            line.key(name).beginArray();
            for (const int32_t v : values) {
                line.value(v);
            }
            line.endArray();
        };
        list("throws", bridge.throws);
        list("enter", bridge.enter);
        list("drop", bridge.drop);
        line.key("toBeat").value(bridge.toBeat).key("notation").value(bridge.notation());
        std::cout << line.end().str() << '\n';
    }
    return 0;
}
