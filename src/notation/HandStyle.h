#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Result.h"
#include "geometry/Geometry.h"

// One throw of a hand style, in the throwing hand's own frame and in centimetres: x away
// from the centre line on the hand's own side (across the body is negative), y up from
// the hand's usual height for that point.
struct HandStyleLine {
    Point catchAt;  // where the hand catches the ball it will throw
    Point throwAt;  // where it throws it
    friend bool operator==(const HandStyleLine&, const HandStyleLine&) = default;
};

// How the hands move: for each throw in turn, where the hand catches the ball and where it
// throws it, mirrored for the other hand. The lines cycle on their own, whatever the
// pattern's length. The default style (no lines) is the program's own geometry, where the
// points follow the throw's value and marks.
//
// Text form, read by parse() and written by text():
//   ""  or  "Normal"                     the default
//   "Mills Mess"                         a built-in style by name (any case)
//   "{32,0}{10,0} {10,0}{32,0}"          lines: {catch x,y}{throw x,y} per throw
//   "Mine: {32,0}{10,0}"                 named lines
//   "Shower, width 1.2, height 0.8"      any of these scaled
class HandStyle {
  public:
    HandStyle() = default;  // the default style

    static Result<HandStyle> parse(const std::string& text);
    // The built-in styles, the default first.
    static const std::vector<HandStyle>& builtIns();

    // Reads back as this style: parse(text()) gives an equal style.
    std::string text() const;
    // The style's name: a built-in's, the one its text gives, "Custom" for bare lines.
    std::string name() const;
    bool isDefault() const { return lines_.empty() && width_ == 1.0f && height_ == 1.0f; }

    const std::vector<HandStyleLine>& lines() const { return lines_; }
    float width() const { return width_; }
    float height() const { return height_; }
    HandStyle scaled(float width, float height) const;

    // The line of the throw made `index`-th (0 the first), the lines cycling.
    const HandStyleLine& lineFor(int64_t index) const;

    friend bool operator==(const HandStyle&, const HandStyle&) = default;

  private:
    HandStyle(std::string name, std::vector<HandStyleLine> lines);

    std::string name_;
    std::vector<HandStyleLine> lines_;
    float width_ = 1.0f;
    float height_ = 1.0f;
};
