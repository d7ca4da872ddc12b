#include "PointsCommand.h"

#include <iostream>

#include "transition/Transition.h"

int runPointsCommand(const std::vector<std::string>& given, UsageError usage) {
    std::vector<std::string> args = given;
    HandStyle style;
    if (std::string error; !takeStyle(args, style, error)) {
        return usage(error);
    }
    if (args.empty()) {
        return usage("points needs a siteswap");
    }
    std::vector<float> times;
    std::string error;
    if (!readTimes(args, 1, "--at", times, error)) {
        return usage(error);
    }
    if (times.empty()) {
        return usage("points needs at least one --at T");
    }
    const Result<std::shared_ptr<SiteSwap>> read = SiteSwap::read(args[0], style);
    if (!read) {
        std::cout << refusalLine(args[0], read.why()) << '\n';
        return kExitInvalid;
    }
    const std::shared_ptr<SiteSwap>& pattern = read.value();
    for (const float t : times) {
        std::cout << pointsLine(*pattern, t) << '\n';
    }
    return 0;
}

int runTransitionCommand(const std::vector<std::string>& given, UsageError usage) {
    std::vector<std::string> args = given;
    HandStyle style;
    if (std::string error; !takeStyle(args, style, error)) {
        return usage(error);
    }
    if (args.size() < 4 || args[2] != "--at") {
        return usage("transition needs FROM TO --at T");
    }
    float at = 0.0f;
    if (!parseTime(args[3], at)) {
        return usage("'" + args[3] + "' is not a finite time");
    }
    std::vector<float> times;
    std::string error;
    if (!readTimes(args, 4, "--points", times, error)) {
        return usage(error);
    }
    const auto both = readFromAndTo(args, style);
    if (!both) {
        return kExitInvalid;
    }
    const auto& [from, to] = *both;
    const std::shared_ptr<Transition> transition = Transition::initFromSiteSwap(*from, to, at);
    JsonLine line;
    line.begin().key("from").value(from->sequence()).key("to").value(to->sequence());
    line.key("at").value(at);
    if (!transition) {
        std::cout << line.key("reason").value("no transition joins them at this time").end().str()
                  << '\n';
        return kExitInvalid;
    }
    line.key("endSiteSwap1").value(transition->endSiteSwap1());
    line.key("startTransition").value(transition->startTransition());
    line.key("endTransition").value(transition->endTransition());
    line.key("startSiteSwap2").value(transition->startSiteSwap2());
    line.key("balls").value(transition->numberOfBalls());
    writeExtent(line, *transition);
    std::cout << line.end().str() << '\n';
    for (const float t : times) {
        std::cout << pointsLine(*transition, t) << '\n';
    }
    return 0;
}
