#include "BridgeCommand.h"

#include <cstdlib>
#include <iostream>

#include "transition/Bridge.h"

int runBridgeCommand(const std::vector<std::string>& args, UsageError usage) {
    if (args.size() != 2 && args.size() != 4) {
        return usage("bridge needs FROM TO [--beat K]");
    }
    int32_t beat = 0;
    if (args.size() == 4) {
        const std::string& text = args[3];
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        if (args[2] != "--beat" || text.empty() || *end != '\0' || value < 0 ||
            value > SiteSwapLimits::kMaxPeriod) {
            return usage("expected --beat K with K a whole number from 0 to " +
                         std::to_string(SiteSwapLimits::kMaxPeriod));
        }
        beat = static_cast<int32_t>(value);
    }
    const auto both = readFromAndTo(args, HandStyle());
    if (!both) {
        return kExitInvalid;
    }
    const auto& [from, to] = *both;
    JsonLine line;
    line.begin().key("from").value(args[0]).key("to").value(args[1]).key("beat").value(beat);
    const Result<Bridge> found = findBridge(*from, beat, *to);
    if (!found) {
        std::cout << line.key("reason").value(found.why()).end().str() << '\n';
        return kExitInvalid;
    }
    const Bridge& bridge = found.value();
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
    return 0;
}
