#include "Render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

SceneRenderer::SceneRenderer(const RenderSettings& settings)
    : settings_(settings),
      view_(std::make_unique<JuggleView>(
          Rect{{0, 0}, static_cast<float>(settings.width), static_cast<float>(settings.height)},
          JuggleView::Shown::Offscreen)) {
    view_->awakeFromNib();
    view_->setShowsJuggler(settings.juggler);
}

void SceneRenderer::applyZoom() {
    if (settings_.unitSide) {
        view_->setUnitSide(*settings_.unitSide);
    }
}

Result<std::shared_ptr<SiteSwap>> readSiteSwap(const std::string& sequence,
                                               const std::string& style) {
    const Result<HandStyle> hands = HandStyle::parse(style);
    if (!hands) {
        return Refusal{"'" + style + "' is not a hand style: " + hands.why()};
    }
    auto read = SiteSwap::read(sequence, hands.value());
    if (!read) {
        return Refusal{"'" + sequence + "' is not a valid siteswap: " + read.why()};
    }
    return read;
}

Result<> SceneRenderer::load(const std::string& sequence) {
    auto read = readSiteSwap(sequence, settings_.style);
    if (!read) {
        return Refusal{read.why()};
    }
    view_->setIsPlaying(false);
    view_->setHandOver(settings_.handOver);
    view_->setPattern(std::move(read).value());
    applyZoom();
    view_->nextFrame();
    return {};
}

Result<> SceneRenderer::loadRoutine(std::vector<RoutineEntry> entries) {
    auto built = RoutinePattern::build(std::move(entries));
    if (!built) {
        return Refusal{built.why()};
    }
    view_->setIsPlaying(false);
    view_->playRoutine(std::move(built).value());
    applyZoom();
    view_->nextFrame();
    return {};
}

void SceneRenderer::stepBy(float amount) {
    // The view's own clock step, so switching and snapping behave as on screen.
    const float speed = view_->deltaTime();
    view_->setDeltaTime(amount);
    view_->incrementTime();
    view_->setDeltaTime(speed);
}

void SceneRenderer::showAt(float t) {
    stepBy(t - view_->time());
    view_->nextFrame();
}

float SceneRenderer::frameStep() const {
    return static_cast<float>(settings_.speed * 50.0 / settings_.fps);
}

namespace {

Refusal tooManyFrames(double frames) {
    return Refusal{"the animation would take " + std::to_string(std::llround(frames)) +
                   " frames, more than the " + std::to_string(SceneRenderer::kMaxFrames) +
                   " an export holds: a higher speed or fewer frames a second shortens it"};
}

// Whether the float clock, counting up to `upTo`, still takes steps of `step` to within
// about one percent: past that the frames bunch up, and where a step is under half the
// clock's resolution it stops.
bool clockTakesSteps(double upTo, double step) {
    const float at = static_cast<float>(upTo);
    const double resolution = std::nextafter(at, std::numeric_limits<float>::infinity()) - at;
    return resolution * 64 <= step;
}

}  // namespace

std::pair<double, double> SceneRenderer::loopSpan() const {
    if (const std::shared_ptr<RoutinePattern>& routine = view_->routine()) {
        return {0.0, routine->duration()};
    }
    const JPattern& pattern = *view_->pattern();
    return {pattern.startLoop(), static_cast<double>(pattern.endLoop()) - pattern.startLoop()};
}

long SceneRenderer::loopFrameCount() const {
    if (view_->pattern() == nullptr || frameStep() <= 0) {
        return 0;
    }
    const double length = loopSpan().second;
    return std::max(1L, std::lround(length / frameStep()));
}

Result<> SceneRenderer::checkLoop() const {
    const long frames = loopFrameCount();
    if (frames > kMaxFrames) {
        return tooManyFrames(static_cast<double>(frames));
    }
    return {};
}

std::vector<float> SceneRenderer::loopTimes() const {
    std::vector<float> times;
    const long frames = loopFrameCount();
    if (frames == 0 || frames > kMaxFrames) {
        return times;
    }
    const auto [start, length] = loopSpan();
    times.reserve(static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i) {
        times.push_back(static_cast<float>(start + length * static_cast<double>(i) / frames));
    }
    return times;
}

Result<> SceneRenderer::playHandOver(const std::string& next, std::optional<float> switchAt,
                                     const std::function<void()>& frame) {
    auto read = readSiteSwap(next, settings_.style);
    if (!read) {
        return Refusal{read.why()};
    }
    const std::shared_ptr<SiteSwap> target = std::move(read).value();
    const JPattern* first = view_->pattern().get();
    const float step = frameStep();
    const float chooseAt = switchAt.value_or(first != nullptr ? first->startLoop() : 0.0f);
    const float length = target->endLoop() - target->startLoop();
    // Known before the first frame: the old siteswap up to the choice, the new one's loop.
    const double before = std::ceil(static_cast<double>(chooseAt) / step);
    const double after = std::ceil(static_cast<double>(length) / step);
    if (before + after > kMaxFrames) {
        return tooManyFrames(before + after);
    }
    if (!clockTakesSteps(static_cast<double>(chooseAt) + length, step)) {
        return Refusal{"steps of " + std::to_string(step) +
                       " time units are too fine for the clock at time " +
                       std::to_string(chooseAt + length) + ": a higher speed makes them larger"};
    }
    // The old siteswap plays from the start until the choice is made.
    long frames = 0;
    for (; frames < static_cast<long>(before); ++frames) {
        showAt(static_cast<float>(static_cast<double>(frames) * step));
        frame();
    }
    showAt(chooseAt);
    view_->setIsPlaying(true);
    view_->setPattern(target);
    // Frames go on until the view has entered the new siteswap, then one loop of it.
    auto play = [&]() -> Result<> {
        if (++frames > kMaxFrames) {
            view_->setIsPlaying(false);
            return Refusal{"the hand-over takes more than the " + std::to_string(kMaxFrames) +
                           " frames an export holds"};
        }
        frame();
        stepBy(step);
        view_->nextFrame();
        return {};
    };
    while (view_->willTransition() || view_->isTransitioning()) {
        if (Result<> played = play(); !played) {
            return played;
        }
    }
    for (long k = 0; k < static_cast<long>(after); ++k) {
        if (Result<> played = play(); !played) {
            return played;
        }
    }
    view_->setIsPlaying(false);
    return {};
}

void SceneRenderer::paint(platform::Painter& painter) {
    view_->drawRect(painter, view_->bounds());
}

std::vector<uint32_t> sceneColors(const JuggleView& view) {
    auto rgb = [](const platform::Color& c) {
        auto byte = [](float v) {
            return static_cast<uint32_t>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
        };
        return byte(c.red) << 16 | byte(c.green) << 8 | byte(c.blue);
    };
    std::vector<uint32_t> colors = {rgb(platform::named::white), rgb(platform::named::lightGray),
                                    rgb(platform::named::black)};
    for (const platform::Color& c : view.colors()) {
        colors.push_back(rgb(c));
    }
    if (view.showsJuggler()) {
        for (const platform::Color& c : JugglerFigure::colors()) {
            colors.push_back(rgb(c));
        }
    }
    return colors;
}
