// [SECTION] construction, current view, slider
// [SECTION] pattern and hand-over: arming, direct replacement, the clock check
// [SECTION] clock: steps, the slider's percentage, playing, notifications
// [SECTION] frames: damage marks and bounds
// [SECTION] painting (the juggler, then hands and balls)
// [SECTION] zoom: fit, the gradual zoom after a hand-over or resize

#include "view/JuggleView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/NotificationCenter.h"
#include "view/PracticeSounds.h"

namespace {

std::weak_ptr<platform::FloatSlider>& registeredSlider() {
    static std::weak_ptr<platform::FloatSlider> slider;
    return slider;
}

constexpr float kFloorOffset = 64.0f;  // view units from the bottom edge up to y = 0

float gStartBeatsPerSecond = JuggleView::kNormalBeatsPerSecond;
float gStartSlowMotion = 1.0f;
bool gJugglerInWindows = false;

std::vector<JuggleView*>& viewsInWindows() {
    static std::vector<JuggleView*> views;
    return views;
}

}  // namespace

JuggleView::JuggleView(Rect frame, Shown shown) : platform::View(frame), shown_(shown) {
    colors_ = ballColors();
    ballRectManagers_.reserve(10);
    handRectManagers_.reserve(5);
    unitSide_ = 1.0f;  // before the first zoom to fit, which scales from it
    if (shown_ == Shown::InWindow) {
        PlayHint::addView(this);
        clock_.setSlowMotion(gStartSlowMotion);
        clock_.setBeatsPerSecond(gStartBeatsPerSecond);
        viewsInWindows().push_back(this);
        showsJuggler_ = gJugglerInWindows;
    }

    setPattern(SiteSwap::initWithSequence("5"));
    // Painting before the first frame update finds the balls in place.
    if (pattern()) {
        pattern()->computePointsAtTime(time());
    }
}

std::vector<platform::Color> JuggleView::ballColors() {
    return {
        platform::named::blue,    {1.0f, 0.9725f, 0.0f},    platform::named::red,
        {0.0f, 0.8706f, 0.0f},    {1.0f, 0.4f, 0.0f},       {0.604f, 0.0f, 1.0f},
        {0.0f, 0.604f, 1.0f},     {0.804f, 0.0f, 0.604f},   {0.0f, 0.451f, 0.0f},
        {0.0f, 0.0f, 0.6118f},    {0.8f, 0.0f, 0.0f},       {1.0f, 0.604f, 0.1176f},
        {1.0f, 0.4314f, 0.7804f}, {0.392f, 0.584f, 0.929f}, {0.651f, 0.49f, 0.239f},
        {0.851f, 0.859f, 0.922f}, {0.953f, 0.824f, 0.192f}, platform::named::black,
    };
}

JuggleView::~JuggleView() {
    PlayHint::removeView(this);
    std::erase(viewsInWindows(), this);
    if (frameTimer_) {
        frameTimer_->invalidate();
    }
}

JuggleView* JuggleView::currentView() {
    return dynamic_cast<JuggleView*>(platform::currentView());
}

std::shared_ptr<platform::FloatSlider> JuggleView::staticSlider(
    std::shared_ptr<platform::FloatSlider> slider) {
    if (slider) {
        registeredSlider() = slider;
        return slider;
    }
    return registeredSlider().lock();
}

// ---------------------------------------------------------------- pattern and hand-over

void JuggleView::setPattern(std::shared_ptr<SiteSwap> p) {
    if (pattern() && p && isPlaying_) {
        if (isTransitioning()) {
            return;
        }
        if (clock_.arm(p)) {
            waitCursors_.rearm(5);
            zoomedByHand_ = false;
            growManagers(transition()->numberOfBalls(), false);
            return;
        }
        // No transition joins these two (one has no balls): switch at once rather than
        // refuse the user's choice.
    }
    replaceDirectly(std::move(p));
}

void JuggleView::replaceDirectly(std::shared_ptr<SiteSwap> p) {
    waitCursors_.release();
    clock_.install(p);
    if (p) {
        growManagers(p->numberOfBalls(), true);
        setTitle(p->sequence());
        nextFrame(nullptr);
        zoomToFit();
    } else {
        setTitle(" ");
        setNeedsDisplay(true);
    }
}

void JuggleView::playRoutine(std::shared_ptr<RoutinePattern> routine) {
    if (!routine) {
        return;
    }
    waitCursors_.release();
    clock_.installRoutine(routine);
    growManagers(routine->numberOfBalls(), true);
    routineTitle_.clear();
    followRoutineTitle();
    nextFrame(nullptr);
    zoomToFit();
}

void JuggleView::followRoutineTitle() {
    const std::shared_ptr<RoutinePattern>& shown = routine();
    if (!shown) {
        return;
    }
    std::string title = shown->titleAt(time());
    if (title != routineTitle_) {
        routineTitle_ = std::move(title);
        setTitle(routineTitle_);
    }
}

bool JuggleView::armWaitCursors(const platform::Cursor& cursor, int count) {
    if (!willTransition() || count <= 0) {
        return false;
    }
    waitCursors_.push(cursor, count);
    return true;
}

void JuggleView::checkTransition() {
    if (clock_.transitionDue()) {
        const auto leaving = clock_.siteSwap();
        clock_.enterTransition();
        const std::shared_ptr<Transition>& running = transition();
        setTitle(running->titleFrom(leaving ? leaving->sequence() : std::string()));
        // Balls climbing into a higher or wider pattern stay in view from the start.
        zoomToShow({running.get(), running->nextSiteSwap().get()}, GradualZoom::ZoomIn::Never);
        return;
    }
    if (clock_.nextSiteSwapDue()) {
        clock_.enterNextSiteSwap();
        setTitle(siteSwap() ? siteSwap()->sequence() : std::string(" "));
        waitCursors_.release();
        platform::toolkit().setArrowCursor();
        zoomToShow({pattern().get()}, zoomInAfterHandOver());
        return;
    }
    followRoutineTitle();
    waitCursors_.countDown();
}

// ---------------------------------------------------------------- clock

void JuggleView::incrementTime() {
    clock_.stepForward();
    checkTransition();
}

void JuggleView::setStartSpeed(float beatsPerSecond, float slowMotion) {
    gStartBeatsPerSecond = beatsPerSecond;
    gStartSlowMotion = slowMotion;
}

void JuggleView::playStep() {
    const std::shared_ptr<JPattern> before = pattern();
    const float from = time();
    clock_.stepForward();
    const float to = time();
    // A hand-over converts the clock at its switch: the pattern left sounds up to the
    // switch, the one entered from where it takes over.
    float leftAt = to;
    float enteredAt = to;
    if (clock_.transitionDue()) {
        leftAt = transition()->endSiteSwap1();
        enteredAt = transition()->startTransition();
    } else if (clock_.nextSiteSwapDue()) {
        leftAt = transition()->endTransition();
        enteredAt = transition()->startSiteSwap2();
    }
    checkTransition();
    if (shown_ == Shown::Offscreen || platform::currentView() != this) {
        return;
    }
    PracticeSounds::soundStep(*before, from, leftAt);
    if (pattern() != before && pattern()) {
        PracticeSounds::soundStep(*pattern(), enteredAt, time());
    }
}

void JuggleView::decrementTime() {
    clock_.stepBack();
    followRoutineTitle();
}

void JuggleView::setNormalizedTime(float percent) {
    clock_.setNormalizedTime(percent);
    checkTransition();
}

void JuggleView::setIsPlaying(bool playing) {
    if (playing == isPlaying_) {
        return;
    }
    isPlaying_ = playing;
    if (playing && shown_ == Shown::InWindow) {
        PlayHint::played();
    }
    restFrameTimerUnlessPlaying();
    updateControls();
}

// A paused view's tick changes nothing: a step, a scrub, a zoom, a resize or a new pattern
// redraws by itself. So the timer rests until the view plays, and an idle application
// wakes up for nothing.
void JuggleView::restFrameTimerUnlessPlaying() {
    if (frameTimer_) {
        frameTimer_->setResting(!isPlaying_);
    }
}

// An offscreen view is nobody's to show: the panels keep to the windows' views.
void JuggleView::post(std::string_view notification) {
    if (shown_ == Shown::InWindow) {
        platform::NotificationCenter::defaultCenter().postNotificationName(notification, this);
    }
}

void JuggleView::updateSiteSwap() {
    post(UpdateSiteSwapNotification);
}

void JuggleView::updateControls() {
    post(UpdateControlsNotification);
    updateSlider();
}

void JuggleView::updateSettings() {
    post(UpdateSettingsNotification);
}

void JuggleView::updateSlider() {
    if (shown_ == Shown::Offscreen) {
        return;
    }
    if (auto slider = staticSlider()) {
        slider->setFloatValue(normalizedTime());
    }
}

void JuggleView::keyDown(const platform::KeyEvent& event) {
    if (event.characters == " ") {
        setIsPlaying(!isPlaying_);
    }
}

void JuggleView::windowDidBecomeMain() {
    updateSiteSwap();
    updateControls();
    updateSettings();
    if (!pattern()) {
        setTitle(" ");
    } else if (routine()) {
        setTitle(routine()->titleAt(time()));
    } else if (!transitionInProgress()) {
        if (auto shown = siteSwap()) {
            setTitle(shown->sequence());
        }
    }
}

// ---------------------------------------------------------------- frames

Rect JuggleView::ballRectForPoint(Point p) {
    return Rect{{p.x - 15.0f, p.y - 15.0f}, 30.0f, 30.0f};
}

Rect JuggleView::handRectForPoint(Point p) {
    // The arc's 25 below the point and one more for its stroke, taken off in one step.
    return Rect{{p.x - 25.0f, p.y - 26.0f}, 50.0f, 25.0f};
}

void JuggleView::growManagers(int32_t balls, bool hands) {
    if (balls > 0 && ballRectManagers_.size() < static_cast<std::size_t>(balls)) {
        ballRectManagers_.resize(static_cast<std::size_t>(balls));
    }
    if (hands && handRectManagers_.size() < 2) {
        handRectManagers_.resize(2);
    }
}

void JuggleView::centreBounds() {
    setBoundsOrigin(Point{-bounds().width / 2.0f, -kFloorOffset});
    setNeedsDisplay(true);
}

void JuggleView::nextFrame(const platform::Timer* sender) {
    if (!pattern()) {
        return;
    }
    const bool tick = sender != nullptr;
    if (tick && !isPlaying_) {
        return;
    }
    if (tick) {
        playStep();
        stepZoom();
    }
    pattern()->computePointsAtTime(time());
    markMovedObjects();
    const Rect boundsNow = bounds();
    setNeedsDisplayInRect(Rect{{-0.5f, -kFloorOffset}, 1.0f, boundsNow.height});
    if (!(boundsNow == previousBounds_)) {
        setBoundsOrigin(Point{-boundsNow.width / 2.0f, -kFloorOffset});
        setNeedsDisplay(true);
        previousBounds_ = boundsNow;
    }
    if (platform::currentView() == this) {
        updateSlider();
        post(UpdateFrameNotification);
    }
}

// Each ball and visible hand marks where it was and where it is now, if it moved.
void JuggleView::markMovedObjects() {
    const JPattern& shown = *pattern();
    // The lists are grown whenever a pattern or transition is taken on; this only guards
    // against a pattern whose ball count was never announced.
    growManagers(shown.numberOfBalls(), true);
    for (int32_t ball = 0; ball < shown.numberOfBalls(); ++ball) {
        DrawRectManager& ballDamage = ballRectManagers_[static_cast<std::size_t>(ball)];
        ballDamage.postCurrentRect(ballRectForPoint(shown.pointForBallNumber(ball)));
        ballDamage.setNeedsDisplayForView(*this);
    }
    for (int32_t hand = 0; hand < 2; ++hand) {
        DrawRectManager& handDamage = handRectManagers_[static_cast<std::size_t>(hand)];
        handDamage.postCurrentRect(handRectForPoint(shown.pointForHandNumber(hand)));
        handDamage.setNeedsDisplayForView(*this);
    }
    if (const JugglerFigure* figure = juggler()) {
        std::size_t piece = 0;
        for (int32_t hand = 0; hand < 2; ++hand) {
            for (const Rect& rect :
                 figure->armPieces(figure->arm(hand, shown.pointForHandNumber(hand)))) {
                DrawRectManager& armDamage = armRectManagers_[piece++];
                armDamage.postCurrentRect(rect);
                armDamage.setNeedsDisplayForView(*this);
            }
        }
    }
}

void JuggleView::awakeFromNib() {
    centreBounds();
    frameTimer_ = platform::toolkit().scheduledTimer(
        0.02, [this](platform::Timer& timer) { nextFrame(&timer); });
    restFrameTimerUnlessPlaying();
}

void JuggleView::windowDidResize() {
    centreBounds();
    if (pattern()) {
        zoomToShow({pattern().get()}, GradualZoom::ZoomIn::Never);
    }
}

// ---------------------------------------------------------------- painting

void JuggleView::drawBallWithCenter(platform::Painter& painter, Point center,
                                    const platform::Color& color) {
    // What lies outside the repainted area is skipped: it would be clipped away, at a cost.
    const Rect rect = ballRectForPoint(center);
    if (painter.needsToDraw(rect)) {
        painter.setColor(color);
        painter.fillOval(rect);
    }
}

void JuggleView::drawHandWithCenter(platform::Painter& painter, Point center) {
    if (painter.needsToDraw(handRectForPoint(center))) {
        painter.setColor(platform::named::black);
        painter.strokeArc(center, 25.0f, -165.0f, -15.0f);
    }
}

// ---------------------------------------------------------------- juggler

bool JuggleView::jugglerInWindows() {
    return gJugglerInWindows;
}

void JuggleView::setJugglerInWindows(bool shown) {
    gJugglerInWindows = shown;
    for (JuggleView* view : viewsInWindows()) {
        view->setShowsJuggler(shown);
    }
}

void JuggleView::setShowsJuggler(bool shown) {
    if (shown == showsJuggler_) {
        return;
    }
    showsJuggler_ = shown;
    figure_.reset();
    figureFor_.reset();
    setNeedsDisplay(true);
}

const JugglerFigure* JuggleView::juggler() {
    if (!showsJuggler_ || !pattern()) {
        return nullptr;
    }
    if (figureFor_ != pattern() || !figure_) {
        // A new pattern, a transition or its end: the figure may take another size.
        const bool replaced = figure_.has_value();
        figure_ = JugglerFigure::forPattern(*pattern());
        figureFor_ = pattern();
        if (replaced) {
            setNeedsDisplay(true);
        }
    }
    return &*figure_;
}

void JuggleView::drawJuggler(platform::Painter& painter, const JPattern& shown) {
    const JugglerFigure* figure = juggler();
    if (figure == nullptr) {
        return;
    }
    figure->drawStill(painter);
    for (int32_t hand = 0; hand < 2; ++hand) {
        figure->drawArm(painter, figure->arm(hand, shown.pointForHandNumber(hand)));
    }
}

namespace {

Rect shrunk(const Rect& r, float by) {
    return Rect{{r.origin.x + by, r.origin.y + by}, r.width - 2.0f * by, r.height - 2.0f * by};
}

// Fills `area` but for `hole`, which lies inside it or not at all: the strips left and right
// of the hole reach across the whole area, those above and below overlap them by `overlap`,
// so that no rounding of the pieces' edges leaves a pixel between them.
void fillAround(platform::Painter& painter, const Rect& area, const Rect& hole, float overlap) {
    const float left = area.origin.x;
    const float right = area.origin.x + area.width;
    const float bottom = area.origin.y;
    const float top = area.origin.y + area.height;
    const float holeLeft = hole.origin.x;
    const float holeRight = hole.origin.x + hole.width;
    const float holeBottom = hole.origin.y;
    const float holeTop = hole.origin.y + hole.height;
    if (!(hole.width > 0.0f && hole.height > 0.0f && holeLeft > left && holeRight < right &&
          holeBottom > bottom && holeTop < top)) {
        painter.fillRect(area);
        return;
    }
    painter.fillRect(Rect{{left, bottom}, holeLeft - left, area.height});
    painter.fillRect(Rect{{holeRight, bottom}, right - holeRight, area.height});
    const float middleLeft = holeLeft - overlap;
    const float middleWidth = hole.width + 2.0f * overlap;
    painter.fillRect(Rect{{middleLeft, bottom}, middleWidth, holeBottom - bottom});
    painter.fillRect(Rect{{middleLeft, holeTop}, middleWidth, top - holeTop});
}

// Strokes the horizontal or vertical line from `from` to `to` (left to right, bottom to top)
// but where it lies, `reach` either side, wholly inside one of `covers`.
template <std::size_t N>
void strokeUncovered(platform::Painter& painter, Point from, Point to,
                     const std::array<Rect, N>& covers, float reach) {
    const bool across = from.y == to.y;
    const float at = across ? from.y : from.x;
    std::array<std::pair<float, float>, N> covered{};
    std::size_t count = 0;
    for (const Rect& cover : covers) {
        const float low = across ? cover.origin.y : cover.origin.x;
        const float high = low + (across ? cover.height : cover.width);
        if (cover.width > 0.0f && cover.height > 0.0f && low < at - reach && at + reach < high) {
            const float start = across ? cover.origin.x : cover.origin.y;
            covered[count++] = {start, start + (across ? cover.width : cover.height)};
        }
    }
    // A few at most: sorted by insertion.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && covered[j] < covered[j - 1]; --j) {
            std::swap(covered[j], covered[j - 1]);
        }
    }
    const auto point = [&](float along) { return across ? Point{along, at} : Point{at, along}; };
    float next = across ? from.x : from.y;
    const float end = across ? to.x : to.y;
    for (std::size_t i = 0; i < count && next < end; ++i) {
        if (covered[i].first > next) {
            painter.strokeLine(point(next), point(std::min(covered[i].first, end)));
        }
        next = std::max(next, covered[i].second);
    }
    if (next < end) {
        painter.strokeLine(next == (across ? from.x : from.y) ? from : point(next), to);
    }
}

}  // namespace

void JuggleView::drawRect(platform::Painter& painter, const Rect&) {
    const Rect b = bounds();
    const Point floorFrom{-b.width / 2.0f, 0.0f};
    const Point floorTo{b.width / 2.0f, 0.0f};
    const Point centreFrom{0.0f, -kFloorOffset};
    const Point centreTo{0.0f, b.height - kFloorOffset};
    const JugglerFigure* figure = pattern() ? juggler() : nullptr;
    if (figure != nullptr && !painter.keepsHiddenShapes()) {
        // Behind the juggler's body, neck and head nothing of the background shows: painting
        // it there, the white and the guide lines, cost as much as a frame of balls. The
        // solid parts are taken in by a few pixels, so that the edges of what is left out
        // and of what is painted stay under the solid colour.
        const float margin = 3.0f / unitSide_;
        std::array<Rect, 3> solid = figure->solidParts();
        for (Rect& part : solid) {
            part = shrunk(part, margin);
        }
        painter.setColor(platform::named::white);
        fillAround(painter, b, solid[1], margin / 2.0f);
        painter.setColor(platform::named::lightGray);
        // Half a guide line's width: half a unit, or half a device pixel where that is more.
        const float reach = std::max(0.5f, 1.0f / unitSide_);
        strokeUncovered(painter, floorFrom, floorTo, solid, reach);
        strokeUncovered(painter, centreFrom, centreTo, solid, reach);
    } else {
        // The white page and the guide lines change only with the view's size: a layer of
        // pixels copied where a frame repaints costs far less than filling and stroking them
        // again (the guide lines alone were a third of a frame).
        if (!(b == backgroundBounds_) || backgroundVersion_ == 0) {
            backgroundBounds_ = b;
            backgroundVersion_ = platform::newLayerVersion();
        }
        painter.drawLayer(this, backgroundVersion_, b, [&](platform::Painter& page) {
            page.setColor(platform::named::white);
            page.fillRect(b);
            page.setColor(platform::named::lightGray);
            page.strokeLine(floorFrom, floorTo);
            page.strokeLine(centreFrom, centreTo);
        });
    }
    if (shown_ == Shown::InWindow && PlayHint::isDue()) {
        PlayHint::draw(painter, b, unitSide_);
    }
    if (!pattern()) {
        return;
    }
    const JPattern& shown = *pattern();
    const int32_t balls = shown.numberOfBalls();
    const Point hand0 = shown.pointForHandNumber(0);
    const Point hand1 = shown.pointForHandNumber(1);
    drawJuggler(painter, shown);
    // The idle hand of a one-handed pattern ("40") has no place: it is not drawn, rather than
    // as a stray arc far up and right that a large, zoomed-out window would show.
    for (const Point hand : {hand0, hand1}) {
        if (!(hand == JPattern::kUnplaced)) {
            drawHandWithCenter(painter, hand);
        }
    }
    const auto colorOf = [this](int32_t ball) {
        return colors_[static_cast<std::size_t>(colorIndexOfBall(ball)) % colors_.size()];
    };
    // A routine starts in the middle of its first entry, with balls in the air.
    if (time() > 0.0f || routine()) {
        // Lower numbers are painted last and lie on top.
        for (int32_t ball = balls - 1; ball >= 0; --ball) {
            drawBallWithCenter(painter, shown.pointForBallNumber(ball), colorOf(ball));
        }
        return;
    }
    // Before the pattern starts, show only the ball each hand is about to throw.
    bool hand0Served = false;
    bool hand1Served = false;
    for (int32_t ball = 0; ball < balls; ++ball) {
        const Point at = shown.pointForBallNumber(ball);
        bool draw = false;
        if (!hand0Served && at == hand0) {
            hand0Served = true;
            draw = true;
        }
        if (!hand1Served && at == hand1) {
            hand1Served = true;
            draw = true;
        }
        if (draw) {
            drawBallWithCenter(painter, at, colorOf(ball));
        }
    }
}

// ---------------------------------------------------------------- zoom

void JuggleView::setUnitSide(float x) {
    zoomedByHand_ = true;
    settleZoom(x);
}

void JuggleView::settleZoom(float x) {
    zoom_.stop();
    applyUnitSide(x);
}

void JuggleView::applyUnitSide(float x) {
    // A zero, negative or infinite scale would leave bounds of NaN or infinity that no
    // later zoom could recover from.
    if (!(x > 0.0f) || !std::isfinite(x) || !std::isfinite(1.0f / x)) {
        return;
    }
    // Undoing the old scale and applying the new one by multiplication would leave the
    // scale a rounding or two away from the unit size, further with every zoom.
    unitSide_ = x;
    setScale(x);
    centreBounds();
}

float JuggleView::fitUnitSideFor(const JPattern& pattern) const {
    const Rect b = bounds();
    const float halfWidth = b.origin.x + b.width;  // the right edge: x = 0 is the middle
    const float height = b.height;
    if (!(halfWidth > 0.0f) || !(height > 0.0f)) {
        return 0.0f;  // nothing to fit into yet
    }
    float neededHalfWidth =
        static_cast<float>(static_cast<double>(pattern.maxWidth()) + 25.0 + 5.0);
    float neededHeight =
        static_cast<float>(static_cast<double>(pattern.maxHeight()) + 64.0 + 15.0 + 25.0);
    if (showsJuggler_) {
        const JugglerFigure figure = JugglerFigure::forPattern(pattern);
        neededHalfWidth = std::max(neededHalfWidth, figure.halfWidth() + 5.0f);
        neededHeight = std::max(neededHeight, figure.top() + 10.0f + kFloorOffset);
    }
    // The bounds are in current units: times unitSide the ratio is in pixels per unit.
    float fit = 0.0f;
    if (neededHeight / neededHalfWidth >= height / halfWidth) {
        fit = height / neededHeight * unitSide_;
    } else {
        fit = halfWidth / neededHalfWidth * unitSide_;
    }
    // Only slightly larger than natural size: natural size.
    if (static_cast<double>(fit) > 1.0 && static_cast<double>(fit) < 1.15) {
        fit = 1.0f;
    }
    return fit;
}

void JuggleView::zoomToFit() {
    if (!pattern()) {
        return;
    }
    const float fit = fitUnitSideFor(*pattern());
    if (fit == 0.0f) {
        return;  // keep the unit size
    }
    setUnitSide(fit);
    updateSettings();
}

// A zoom chosen by hand during the hand-over is the user's: only the classic fitting of each
// pattern overrides it.
GradualZoom::ZoomIn JuggleView::zoomInAfterHandOver() const {
    if (fitsEachPattern()) {
        return GradualZoom::ZoomIn::Always;
    }
    return zoomedByHand_ ? GradualZoom::ZoomIn::Never : GradualZoom::ZoomIn::WhenMuchSmaller;
}

void JuggleView::zoomToShow(std::initializer_list<const JPattern*> patterns,
                            GradualZoom::ZoomIn zoomIn) {
    std::vector<float> fits;
    for (const JPattern* shown : patterns) {
        fits.push_back(shown != nullptr ? fitUnitSideFor(*shown) : 0.0f);
    }
    const std::optional<float> target = zoom_.targetFor(fits, unitSide_, zoomIn);
    if (!target) {
        return;
    }
    if (!isPlaying_) {
        // Nothing moves: the new scale is shown at once.
        settleZoom(*target);
        announceZoom();
        return;
    }
    zoom_.aimAt(*target);
}

// The Settings panel shows the current view's speed and zoom: a window behind that settles
// its zoom keeps it to itself (it is announced when the window comes forward).
void JuggleView::announceZoom() {
    if (platform::currentView() == this) {
        updateSettings();
    }
}

void JuggleView::stepZoom() {
    if (const auto step = zoom_.step(unitSide_)) {
        applyUnitSide(step->unitSide);
        if (step->arrived) {
            announceZoom();
        }
    }
}
