#include "patterns/PeerStyle.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <utility>

#include "notation/HandStyle.h"
#include "patterns/Text.h"

namespace patternfile {

namespace {

// JuggleMaster's style units: its cascade, {13,0}{4,0}, is the cascade Juggling Lab writes
// as 10 cm in and 32.5 cm out.
constexpr double kCentimetresPerJuggleMasterUnit = 2.5;

using XY = std::pair<double, double>;

std::string number(double v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(v));
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// The first two numbers of each "(a,b,...)" or "{a,b}" group, in order, a missing one 0.
// False when the text is not such groups.
bool readGroups(std::string_view text, std::vector<XY>& groups) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSpace(text[at])) {
            ++at;
            continue;
        }
        const char open = text[at];
        const char close = open == '(' ? ')' : open == '{' ? '}' : '\0';
        const std::size_t end = close != '\0' ? text.find(close, at) : std::string_view::npos;
        if (end == std::string_view::npos) {
            return false;
        }
        std::string_view inside = text.substr(at + 1, end - at - 1);
        double values[2] = {0.0, 0.0};
        for (double& value : values) {
            if (trim(inside).empty()) {
                break;
            }
            const std::size_t comma = inside.find(',');
            std::string_view item = trim(inside.substr(0, comma));
            if (!item.empty() && item.front() == '+') {
                item.remove_prefix(1);
            }
            const auto [stop, ec] = std::from_chars(item.data(), item.data() + item.size(), value);
            if (item.empty() || ec != std::errc{} || stop != item.data() + item.size() ||
                !std::isfinite(value)) {
                return false;
            }
            inside =
                comma == std::string_view::npos ? std::string_view() : inside.substr(comma + 1);
        }
        groups.emplace_back(values[0], values[1]);
        at = end + 1;
    }
    return true;
}

std::string line(XY catchAt, XY throwAt) {
    return "{" + number(catchAt.first) + "," + number(catchAt.second) + "}{" +
           number(throwAt.first) + "," + number(throwAt.second) + "}";
}

// A name as a style's text may hold it: no commas, colons or braces.
std::string cleanName(std::string_view name) {
    std::string out;
    for (const char c : trim(name)) {
        out += c == ',' || c == ':' || c == '{' || c == '}' ? ' ' : c;
    }
    return std::string(trim(out));
}

// The text if it reads as a style other than the default, else "".
std::string checked(const std::string& text) {
    const Result<HandStyle> style = HandStyle::parse(text);
    return style && !style->isDefault() ? style->text() : std::string();
}

}  // namespace

std::string PeerStyle::fromJuggleMaster(std::string_view name,
                                        const std::vector<std::string>& lines) {
    if (equalsIgnoringCase(trim(name), "normal")) {
        return {};
    }
    std::string text;
    for (const std::string& written : lines) {
        std::vector<XY> groups;
        if (!readGroups(written, groups) || groups.size() != 2) {
            return {};
        }
        for (auto& [x, y] : groups) {
            x *= kCentimetresPerJuggleMasterUnit;
            y *= kCentimetresPerJuggleMasterUnit;
        }
        text += (text.empty() ? "" : " ") + line(groups[0], groups[1]);
    }
    const std::string clean = cleanName(name);
    return text.empty() ? std::string() : checked((clean.empty() ? "" : clean + ": ") + text);
}

std::string PeerStyle::builtIn(std::string_view name) {
    const std::string clean = cleanName(name);
    return clean.empty() ? std::string() : checked(clean);
}

std::string PeerStyle::fromJugglingLab(std::string_view hands) {
    // A '.' outside the brackets ends a throw; inside them it is a decimal point.
    std::vector<XY> throws;
    std::vector<XY> catches;
    std::size_t start = 0;
    bool inside = false;
    for (std::size_t i = 0; i <= hands.size(); ++i) {
        const char c = i < hands.size() ? hands[i] : '.';
        inside = c == '(' ? true : c == ')' ? false : inside;
        if (c != '.' || (inside && i < hands.size())) {
            continue;
        }
        const std::string_view run = trim(hands.substr(start, i - start));
        start = i + 1;
        if (run.empty()) {
            continue;
        }
        // The throw's first point is where it leaves; its last, the hand's next catch.
        std::vector<XY> points;
        if (!readGroups(run, points) || points.size() < 2) {
            return {};
        }
        throws.push_back(points.front());
        catches.push_back(points.back());
    }
    // A hand's catch before a throw is the one after its throw before: two throws back.
    std::string text;
    const std::size_t n = throws.size();
    for (std::size_t i = 0; i < n; ++i) {
        text += (i == 0 ? "" : " ") + line(catches[(i + 2 * n - 2) % n], throws[i]);
    }
    return text.empty() ? std::string() : checked(text);
}

}  // namespace patternfile
