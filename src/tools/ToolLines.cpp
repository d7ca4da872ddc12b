#include "ToolLines.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

bool parseTime(const std::string& text, float& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

bool readTimes(const std::vector<std::string>& args, std::size_t from, const std::string& flag,
               std::vector<float>& times, std::string& error) {
    for (std::size_t i = from; i < args.size(); i += 2) {
        if (args[i] != flag || i + 1 >= args.size()) {
            error = "expected " + flag + " T, got '" + args[i] + "'";
            return false;
        }
        float t = 0.0f;
        if (!parseTime(args[i + 1], t)) {
            error = "'" + args[i + 1] + "' is not a finite time";
            return false;
        }
        times.push_back(t);
    }
    return true;
}

std::string refusalLine(const std::string& sequence, const std::string& reason) {
    JsonLine line;
    line.begin().key("siteswap").value(sequence).key("valid").value(false);
    line.key("reason").value(reason).end();
    return line.str();
}

bool takeStyle(std::vector<std::string>& args, HandStyle& style, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--style") {
            continue;
        }
        if (i + 1 >= args.size()) {
            error = "--style needs a style's name or lines";
            return false;
        }
        Result<HandStyle> read = HandStyle::parse(args[i + 1]);
        if (!read) {
            error = "--style '" + args[i + 1] + "': " + read.why();
            return false;
        }
        style = std::move(read).value();
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        --i;
    }
    return true;
}

std::optional<SiteSwapPair> readFromAndTo(const std::vector<std::string>& args,
                                          const HandStyle& style) {
    Result<std::shared_ptr<SiteSwap>> from = SiteSwap::read(args[0], style);
    Result<std::shared_ptr<SiteSwap>> to = SiteSwap::read(args[1], style);
    if (!from) {
        std::cout << refusalLine(args[0], from.why()) << '\n';
    }
    if (!to) {
        std::cout << refusalLine(args[1], to.why()) << '\n';
    }
    if (!from || !to) {
        return std::nullopt;
    }
    return SiteSwapPair{std::move(from).value(), std::move(to).value()};
}

void writeExtent(JsonLine& line, const JPattern& pattern) {
    line.key("startLoop").value(pattern.startLoop());
    line.key("endLoop").value(pattern.endLoop());
    line.key("maxWidth").value(pattern.maxWidth());
    line.key("maxHeight").value(pattern.maxHeight());
}

namespace {

// A far time, reduced by whole loops in double precision: as a float, 1e10 keeps no
// fraction of a loop and the positions come out as nonsense. The printed time stays.
float withinLoop(const JPattern& pattern, float time) {
    const double start = pattern.startLoop();
    const double length = static_cast<double>(pattern.endLoop()) - start;
    if (length <= 0 || time < pattern.endLoop()) {
        return time;
    }
    return static_cast<float>(start + std::fmod(static_cast<double>(time) - start, length));
}

}  // namespace

std::string pointsLine(JPattern& pattern, float time) {
    pattern.computePointsAtTime(withinLoop(pattern, time));
    JsonLine line;
    line.begin().key("time").value(time).key("balls").beginArray();
    for (int32_t ball = 0; ball < pattern.numberOfBalls(); ++ball) {
        line.value(pattern.pointForBallNumber(ball));
    }
    line.endArray().key("hands").beginArray();
    line.value(pattern.pointForHandNumber(0)).value(pattern.pointForHandNumber(1));
    return line.endArray().end().str();
}
