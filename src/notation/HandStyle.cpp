/*
 * Reads hand styles from text and writes them back, and holds the built-in styles. parse() splits
 * the text at the commas outside braces. The first part is either a built-in's name or lines of
 * {catch}{throw} points, with an optional name before a colon; the later parts scale the style by
 * width or height. text() writes the reverse: only the name for a built-in, and the points for any
 * other style. The readers in the anonymous namespace refuse with a message, and parse() passes
 * that message on unchanged.
 */
#include "notation/HandStyle.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace {

// These limits cap the lines of a style, the length of its name, a coordinate's absolute value,
// and a scale.
constexpr std::size_t kMaxLines = 256;
constexpr std::size_t kMaxName = 64;
constexpr float kMaxCentimetres = 1000.0f;
constexpr float kMaxScale = 10.0f;
const char* const kCustom = "Custom";

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string lowered(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The shortest text that reads back as the same float.
std::string number(float v) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
}

Result<float> readNumber(const std::string& text, float limit) {
    const std::string s = trimmed(text);
    float v = 0.0f;
    const char* begin = s.data();
    // std::from_chars does not accept a leading '+', so it is skipped here. A lone "+" then reads
    // nothing and is refused.
    if (!s.empty() && s.front() == '+') {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
    // The whole trimmed text must be read, so "3cm" is refused, and so are infinities and NaN.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) {
        return Refusal{"'" + s + "' is not a number"};
    }
    // The limit bounds the absolute value: with a limit of 1000, -1000 passes and 1000.5 is
    // refused.
    if (std::fabs(v) > limit) {
        return Refusal{"'" + s + "' is out of range (at most " + number(limit) + ")"};
    }
    return v;
}

// "{x,y}" at `at`, which moves past it.
Result<Point> readPoint(const std::string& s, std::size_t& at) {
    if (at >= s.size() || s[at] != '{') {
        return Refusal{"expected '{' at position " + std::to_string(at + 1)};
    }
    // Both searches start at the brace, so a comma that comes only after the '}' is refused.
    // "{1,2,3}" passes this check and then fails because "2,3" does not read as y.
    const auto close = s.find('}', at);
    const auto comma = s.find(',', at);
    if (close == std::string::npos || comma == std::string::npos || comma > close) {
        return Refusal{"'{' at position " + std::to_string(at + 1) +
                       " must hold two numbers {x,y} and close with '}'"};
    }
    Result<float> x = readNumber(s.substr(at + 1, comma - at - 1), kMaxCentimetres);
    Result<float> y = readNumber(s.substr(comma + 1, close - comma - 1), kMaxCentimetres);
    if (!x || !y) {
        return Refusal{!x ? x.why() : y.why()};
    }
    at = close + 1;
    return Point{x.value(), y.value()};
}

Result<std::vector<HandStyleLine>> readLines(const std::string& s) {
    std::vector<HandStyleLine> lines;
    std::size_t at = 0;
    for (;;) {
        // Whitespace may only separate lines. readPoint needs a '{' at once, so a space between a
        // line's catch and its throw is refused.
        while (at < s.size() && std::isspace(static_cast<unsigned char>(s[at])) != 0) {
            ++at;
        }
        // Blank text gives no lines rather than a refusal; parse() refuses the empty case itself.
        if (at == s.size()) {
            break;
        }
        Result<Point> catchAt = readPoint(s, at);
        if (!catchAt) {
            return Refusal{catchAt.why()};
        }
        Result<Point> throwAt = readPoint(s, at);
        if (!throwAt) {
            return Refusal{throwAt.why()};
        }
        // The count is checked before the push, so the 257th line is the one refused.
        if (lines.size() == kMaxLines) {
            return Refusal{"a style has at most " + std::to_string(kMaxLines) + " lines"};
        }
        lines.push_back({catchAt.value(), throwAt.value()});
    }
    return lines;
}

// The text split at the commas outside braces.
std::vector<std::string> topLevelParts(const std::string& text) {
    std::vector<std::string> parts(1);
    int depth = 0;
    for (const char c : text) {
        // Depth never drops below 0, so a stray '}' does not hide the commas after it. "Shower,
        // width 1.2" gives "Shower" and " width 1.2", and a trailing comma gives an empty last
        // part.
        depth = std::max(0, depth + (c == '{' ? 1 : c == '}' ? -1 : 0));
        if (c == ',' && depth == 0) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::vector<HandStyleLine> linesOf(const char* text) {
    Result<std::vector<HandStyleLine>> lines = readLines(text);
    // A text that fails to read gives a style with no lines.
    return lines ? std::move(lines).value() : std::vector<HandStyleLine>{};
}

}  // namespace

HandStyle::HandStyle(std::string name, std::vector<HandStyleLine> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {}

const std::vector<HandStyle>& HandStyle::builtIns() {
    // Centimetres in the throwing hand's frame, {catch}{throw} for each throw in turn.
    static const std::vector<HandStyle> styles = [] {
        std::vector<HandStyle> all;
        // The default style has no lines, so its name() is "Normal", and that is how parse() finds
        // it by name.
        all.push_back(HandStyle());
        // Caught inside, carried out and thrown over the top.
        all.push_back(HandStyle("Reverse", linesOf("{10,0}{32,0}")));
        // One hand throws every ball high and outward, the other feeds it low across.
        all.push_back(HandStyle("Shower", linesOf("{14,0}{30,4} {32,0}{6,-4}")));
        // One hand throws under, the other over.
        all.push_back(HandStyle("Half shower", linesOf("{32,0}{10,0} {10,0}{32,0}")));
        // Every throw rises from the middle of the body.
        all.push_back(HandStyle("Center", linesOf("{28,0}{0,0}")));
        // Each hand in turn reaches across the other and throws from the far side; the
        // throw between runs back out on its own side.
        all.push_back(HandStyle("Mills Mess", linesOf("{8,0}{-28,2} {-6,0}{30,0} {6,0}{-28,-2}")));
        // Both hands turn the same way: one catches across high and throws on its own
        // side, the other catches on its own side and throws across.
        all.push_back(HandStyle("Windmill", linesOf("{-22,14}{26,-6} {30,14}{-18,-6}")));
        // One ball travels over the top of the cascade, back and forth.
        all.push_back(HandStyle("Tennis", linesOf("{32,0}{10,0} {32,0}{10,0} {36,4}{32,0}")));
        // One arm reaches over to catch on the far side and carries the ball back.
        all.push_back(
            HandStyle("Burke's Barrage", linesOf("{32,0}{10,0} {-24,10}{-30,6} {10,0}{32,0}")));
        // The cascade with the hands held wide apart.
        all.push_back(HandStyle("Wide", linesOf("{52,0}{24,0}")));
        return all;
    }();
    return styles;
}

Result<HandStyle> HandStyle::parse(const std::string& text) {
    const std::vector<std::string> parts = topLevelParts(text);
    HandStyle style;
    const std::string body = trimmed(parts.front());
    const auto brace = body.find('{');
    const auto colon = body.find(':');
    // With no '{' and no ':', the text is a name, looked up among the built-ins in any case. Empty
    // text leaves the style as the default.
    if (brace == std::string::npos && colon == std::string::npos) {
        const std::string wanted = lowered(body);
        const auto& all = builtIns();
        const auto found = std::find_if(all.begin(), all.end(), [&](const HandStyle& s) {
            return lowered(s.name()) == wanted;
        });
        if (!wanted.empty() && found == all.end()) {
            return Refusal{"no hand style is named '" + body + "'"};
        }
        if (found != all.end()) {
            style = *found;
        }
    } else {
        // A colon before the first brace, or a colon with no brace at all, starts a name. If a
        // brace comes first, the text is bare lines, and a later colon then fails to read as a
        // point.
        const bool named =
            colon != std::string::npos && (brace == std::string::npos || colon < brace);
        const std::string name = named ? trimmed(body.substr(0, colon)) : std::string();
        if (named && (name.empty() || name.size() > kMaxName)) {
            return Refusal{"a style's name is 1 to " + std::to_string(kMaxName) + " characters"};
        }
        Result<std::vector<HandStyleLine>> lines = readLines(named ? body.substr(colon + 1) : body);
        if (!lines) {
            return Refusal{lines.why()};
        }
        // Text such as "Mine:" with nothing after the colon reaches this point and is refused.
        if (lines->empty()) {
            return Refusal{"a style needs at least one line {catch x,y}{throw x,y}"};
        }
        style = HandStyle(name, std::move(lines).value());
    }
    // Each later part is one option. A repeated option overrides the earlier one, and an empty
    // part is refused.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string option = trimmed(parts[i]);
        const auto space = option.find(' ');
        const std::string key = lowered(option.substr(0, space));
        if (space == std::string::npos || (key != "width" && key != "height")) {
            return Refusal{"'" + option + "' is not 'width N' or 'height N'"};
        }
        // readNumber trims the text after the first space, so extra spaces there still pass.
        Result<float> scale = readNumber(option.substr(space + 1), kMaxScale);
        if (!scale) {
            return Refusal{scale.why()};
        }
        // Scales lie in (0, 10]: readNumber caps the size, and this check refuses 0 and negatives.
        if (!(scale.value() > 0.0f)) {
            return Refusal{"a style's " + key + " must be above 0"};
        }
        (key == "width" ? style.width_ : style.height_) = scale.value();
    }
    return style;
}

std::string HandStyle::text() const {
    std::string out;
    const auto& all = builtIns();
    // A style counts as built-in only when both its name and its lines match one of them. A style
    // named "Shower" with lines of its own is therefore written out in full.
    const bool builtIn = std::any_of(all.begin(), all.end(), [&](const HandStyle& s) {
        return s.name_ == name_ && s.lines_ == lines_;
    });
    if (builtIn) {
        // The default style with unit scales writes as empty text. A scaled default writes
        // "Normal", so that the options after it have a first part.
        out = lines_.empty() && width_ == 1.0f && height_ == 1.0f ? "" : name();
    } else {
        out = name_.empty() ? "" : name_ + ": ";
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const HandStyleLine& l = lines_[i];
            // A line's two points are written with no space between them and lines with one space
            // between, as readLines requires. number() keeps each value exact when it is read
            // back.
            out += (i == 0 ? "{" : " {") + number(l.catchAt.x) + "," + number(l.catchAt.y) + "}{" +
                   number(l.throwAt.x) + "," + number(l.throwAt.y) + "}";
        }
    }
    if (width_ != 1.0f) {
        out += ", width " + number(width_);
    }
    if (height_ != 1.0f) {
        out += ", height " + number(height_);
    }
    return out;
}

std::string HandStyle::name() const {
    // A style with no lines is the default, whatever name it stores.
    if (lines_.empty()) {
        return "Normal";
    }
    return name_.empty() ? kCustom : name_;
}

HandStyle HandStyle::scaled(float width, float height) const {
    HandStyle s = *this;
    s.width_ = width;
    s.height_ = height;
    return s;
}

const HandStyleLine& HandStyle::lineFor(int64_t index) const {
    const auto n = static_cast<int64_t>(lines_.size());
    // Any index wraps, negatives included: with 3 lines, -1 gives (-1 + 3) % 3 = 2. The style must
    // have lines, because n of 0 would divide by zero.
    return lines_[static_cast<std::size_t>(((index % n) + n) % n)];
}
