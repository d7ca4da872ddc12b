#pragma once

// A recording stand-in for the toolkit facade: timers fire on demand, cursor calls and
// beeps are logged, a slider remembers what it was set to, a painter logs its calls, a
// sound counts the cues it was asked to play.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FloatSlider.h"
#include "platform/Painter.h"
#include "platform/Sound.h"
#include "platform/Toolkit.h"

namespace fakes {

class FakeTimer final : public platform::Timer {
  public:
    FakeTimer(std::vector<FakeTimer*>& live, double seconds,
              std::function<void(platform::Timer&)> action)
        : live_(live), seconds_(seconds), action_(std::move(action)) {
        live_.push_back(this);
    }
    ~FakeTimer() override { std::erase(live_, this); }
    void invalidate() override { valid_ = false; }
    bool isValid() const override { return valid_; }
    void setResting(bool resting) override { resting_ = resting; }
    bool isResting() const { return resting_; }
    // What the event loop would do at the interval: nothing while resting.
    void fire() {
        if (valid_ && !resting_) {
            action_(*this);
        }
    }
    double seconds() const { return seconds_; }

  private:
    std::vector<FakeTimer*>& live_;
    double seconds_;
    std::function<void(platform::Timer&)> action_;
    bool valid_ = true;
    bool resting_ = false;
};

// Installs itself for its lifetime. Timers belong to their callers; timers lists those alive.
class FakeToolkit final : public platform::Toolkit {
  public:
    FakeToolkit() { platform::setToolkit(this); }
    ~FakeToolkit() override { platform::setToolkit(nullptr); }

    std::unique_ptr<platform::Timer> scheduledTimer(
        double seconds, std::function<void(platform::Timer&)> action) override {
        return std::make_unique<FakeTimer>(timers, seconds, std::move(action));
    }
    void pushCursor(const platform::Cursor& cursor) override {
        stack.push_back(cursor);
        log.push_back("push " + cursor.image);
    }
    void popCursor() override {
        if (!stack.empty()) {
            stack.pop_back();
        }
        log.push_back("pop");
    }
    void setArrowCursor() override { log.push_back("arrow"); }
    void beep() override { ++beeps; }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    std::vector<FakeTimer*> timers;
    std::vector<platform::Cursor> stack;
    std::vector<std::string> log;
    int beeps = 0;
};

// Installs itself for its lifetime.
class RecordingSound final : public platform::Sound {
  public:
    RecordingSound() { platform::setSound(this); }
    ~RecordingSound() override { platform::setSound(nullptr); }
    void play(platform::Cue cue) override { (cue == platform::Cue::Catch ? clicks : ticks) += 1; }
    int clicks = 0;
    int ticks = 0;
};

class FakeSlider final : public platform::FloatSlider {
  public:
    float floatValue() const override { return value; }
    void setFloatValue(float v) override {
        value = v;
        ++sets;
    }
    float value = -1.0f;
    int sets = 0;
};

class RecordingPainter final : public platform::Painter {
  public:
    struct Call {
        std::string op;
        platform::Color color;
        Rect rect;
        Point a;
        Point b;
        float radius = 0.0f;
        float start = 0.0f;
        float end = 0.0f;
        Point c;                 // a curve's end (a is its start, b its control point)
        std::string text;        // drawText
        std::string shapeClass;  // the class named before the call
        float width = 1.0f;      // the line width in force
    };
    void setColor(const platform::Color& c) override { color_ = c; }
    void fillRect(const Rect& r) override { add("fillRect").rect = r; }
    void strokeLine(Point from, Point to) override {
        Call& call = add("strokeLine");
        call.a = from;
        call.b = to;
    }
    void fillOval(const Rect& r) override { add("fillOval").rect = r; }
    void strokeArc(Point c, float radius, float start, float end) override {
        Call& call = add("strokeArc");
        call.a = c;
        call.radius = radius;
        call.start = start;
        call.end = end;
    }
    void strokeCurve(Point from, Point control, Point to) override {
        Call& call = add("strokeCurve");
        call.a = from;
        call.b = control;
        call.c = to;
    }
    void setLineWidth(float width) override { width_ = width; }
    void drawText(Point anchor, std::string_view text, float size, platform::TextAlign) override {
        Call& call = add("drawText");
        call.a = anchor;
        call.text = text;
        call.radius = size;
    }
    void setShapeClass(std::string_view name) override { class_ = name; }

    // The calls of one kind, or of one kind and shape class.
    std::vector<Call> only(const std::string& op, const std::string* shapeClass = nullptr) const {
        std::vector<Call> out;
        for (const Call& call : calls) {
            if (call.op == op && (shapeClass == nullptr || call.shapeClass == *shapeClass)) {
                out.push_back(call);
            }
        }
        return out;
    }

    std::vector<Call> calls;

  private:
    Call& add(const char* op) {
        Call& call = calls.emplace_back();
        call.op = op;
        call.color = color_;
        call.shapeClass = class_;
        call.width = width_;
        return call;
    }
    platform::Color color_;
    std::string class_;
    float width_ = 1.0f;
};

}  // namespace fakes
