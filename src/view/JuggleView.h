#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Pattern.h"
#include "notation/SiteSwap.h"
#include "platform/FloatSlider.h"
#include "platform/Painter.h"
#include "platform/Toolkit.h"
#include "platform/View.h"
#include "transition/JuggledTransition.h"
#include "transition/Transition.h"
#include "view/DrawRectManager.h"
#include "view/GradualZoom.h"
#include "view/JugglerFigure.h"
#include "view/PatternClock.h"
#include "view/PlayHint.h"
#include "view/WaitCursors.h"

// Posted with the view as object; observers read the view's state from it.
inline constexpr std::string_view UpdateSiteSwapNotification = "UpdateSiteSwapNotification";
inline constexpr std::string_view UpdateControlsNotification = "UpdateControlsNotification";
inline constexpr std::string_view UpdateSettingsNotification = "UpdateSettingsNotification";
// Posted by the current view after each of its frame updates, playing or not.
inline constexpr std::string_view UpdateFrameNotification = "UpdateFrameNotification";

// The animation of one document window: a clock in pattern time units with the hand-over
// from one siteswap through a transition into the next (PatternClock), the damage each frame
// leaves, painting and zoom (GradualZoom for the zoom that follows a hand-over or resize).
// View coordinates: x = 0 in the middle, y = 0 (the floor) 64 units above the bottom edge,
// one unit spanning unitSide() pixels.
//
// Wait cursors. Whoever shows a wait cursor for a hand-over pushes it through
// armWaitCursors() right after setPattern() armed the transition. The view then owns those
// cursors: it pops five of them over the next clock checks and the rest when the hand-over
// ends, is replaced by a newer one, is cancelled by a direct replacement, or the view goes
// away, so the cursor stack always returns to what it was before.
//
// Notifications. A view in a window tells the panels of its changes; an offscreen view (an
// export's) tells no one and leaves the time slider alone.
//
// Play hint. While PlayHint is due, views in windows show it; the first play of any of them
// takes it from all. An offscreen view never shows it.
//
// Sounds. Each frame of a playing view in front sounds the catches and beats its step passed
// (PracticeSounds says which are on); steps, scrubs and views behind stay silent.
class JuggleView : public platform::View {
  public:
    enum class Shown { InWindow, Offscreen };
    using HandOver = PatternClock::HandOver;

    explicit JuggleView(Rect frame, Shown shown = Shown::InWindow);
    ~JuggleView() override;

    // The view of the main document window, or none.
    static JuggleView* currentView();

    // The time slider all views show their clock on. A slider replaces the registered one;
    // none only reads it. Held weakly: a destroyed slider is none.
    static std::shared_ptr<platform::FloatSlider> staticSlider(
        std::shared_ptr<platform::FloatSlider> slider = nullptr);

    // --- pattern and hand-over
    const PatternClock& clock() const { return clock_; }
    const std::shared_ptr<JPattern>& pattern() const { return clock_.pattern(); }
    // The pattern shown as a siteswap; none while a transition is shown or without pattern.
    std::shared_ptr<SiteSwap> siteSwap() const { return clock_.siteSwap(); }
    const std::shared_ptr<Transition>& transition() const { return clock_.transition(); }
    bool willTransition() const { return clock_.willTransition(); }
    bool isTransitioning() const { return clock_.isTransitioning(); }
    // Pending or transitioning: the list refuses changes until the hand-over is over.
    bool transitionInProgress() const { return willTransition() || isTransitioning(); }
    int32_t needsWaitCursor() const { return waitCursors_.owed(); }

    HandOver handOver() const { return clock_.handOver(); }
    void setHandOver(HandOver handOver) { clock_.setHandOver(handOver); }
    int32_t colorIndexOfBall(int32_t ball) const { return clock_.colorIndexOfBall(ball); }
    static std::vector<int32_t> colorOrderThrough(const JuggledTransition& juggled,
                                                  const std::function<int32_t(int32_t)>& before) {
        return PatternClock::colorOrderThrough(juggled, before);
    }

    // Playing with a pattern shown: arms a transition to p (ignored while transitioning).
    // Otherwise installs p at once; this cancels any pending or running hand-over. A routine
    // shown ends: playing, p takes over from the entry shown as from a siteswap (at once
    // during the routine's own hand-overs, or where none joins them).
    void setPattern(std::shared_ptr<SiteSwap> p);
    // Shows a routine from its start, at once, playing or paused as the view was; it plays,
    // steps and scrubs like one pattern, the slider covering one pass, and the title names
    // the entry now and the one coming.
    void playRoutine(std::shared_ptr<RoutinePattern> routine);
    // None unless a routine is shown.
    const std::shared_ptr<RoutinePattern>& routine() const { return clock_.routine(); }
    void checkTransition();

    // Pushes `count` copies of `cursor` for the hand-over just armed and takes charge of
    // popping them. Without a pending hand-over it pushes nothing and returns false.
    bool armWaitCursors(const platform::Cursor& cursor, int count);
    int waitCursorsOnStack() const { return waitCursors_.onStack(); }

    // --- clock
    // The speed every view starts at, in time units per frame.
    static constexpr float kNormalSpeed = PatternClock::kNormalSpeed;
    float time() const { return clock_.time(); }
    float snapTime() const { return clock_.snapTime(); }
    float deltaTime() const { return clock_.deltaTime(); }
    void setDeltaTime(float deltaTime) { clock_.setDeltaTime(deltaTime); }
    // The speed in beats a second and the slow motion (1, 1/2, 1/4...) that slows it; the
    // clock steps their product each frame.
    static constexpr float kNormalBeatsPerSecond = PatternClock::kNormalBeatsPerSecond;
    float beatsPerSecond() const { return clock_.beatsPerSecond(); }
    void setBeatsPerSecond(float beatsPerSecond) { clock_.setBeatsPerSecond(beatsPerSecond); }
    float slowMotion() const { return clock_.slowMotion(); }
    void setSlowMotion(float slowMotion) { clock_.setSlowMotion(slowMotion); }
    // What a view in a window starts at: the speed and slow motion last chosen. Views made
    // before keep theirs; offscreen views start at the normal speed.
    static void setStartSpeed(float beatsPerSecond, float slowMotion);
    void incrementTime();
    void decrementTime();
    // The clock as a percentage of the first pass (or of the transition); not clamped.
    float normalizedTime() const { return clock_.normalizedTime(); }
    void setNormalizedTime(float percent);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool playing);

    void updateSiteSwap();
    void updateControls();
    void updateSettings();
    void updateSlider();

    // --- frames
    // sender: the frame timer on a tick, none for a manual refresh (which always runs).
    void nextFrame(const platform::Timer* sender = nullptr);
    const std::vector<DrawRectManager>& ballRectManagers() const { return ballRectManagers_; }
    const std::vector<DrawRectManager>& handRectManagers() const { return handRectManagers_; }
    Rect previousBounds() const { return previousBounds_; }
    const platform::Timer* frameTimer() const { return frameTimer_.get(); }

    static Rect ballRectForPoint(Point p);
    static Rect handRectForPoint(Point p);

    // --- painting and zoom
    const std::vector<platform::Color>& colors() const { return colors_; }
    // The colours balls are painted in, ball i in colour i modulo their count.
    static std::vector<platform::Color> ballColors();
    void drawBallWithCenter(platform::Painter& painter, Point center, const platform::Color& color);
    void drawHandWithCenter(platform::Painter& painter, Point center);
    float unitSide() const { return unitSide_; }
    // A zoom chosen by hand (the zoom slider, Zoom to Fit): it stops a gradual zoom, and
    // the end of a hand-over under way leaves it alone. Ignores a unit size that is not
    // finite and positive: the view stays as it was.
    void setUnitSide(float x);
    // Does nothing without a pattern or in a view with no area.
    void zoomToFit();
    // The unit size at which `pattern` just fits this view, as zoomToFit chooses it; 0 in a
    // view with no area.
    float fitUnitSideFor(const JPattern& pattern) const;
    // Where a gradual zoom is heading, 0 when none is under way. A hand-over into a pattern
    // that would leave the view, or a resize that leaves the pattern outside, zooms out
    // step by step over the following frames; the end of a hand-over into a much smaller
    // pattern (GradualZoom::ZoomIn::WhenMuchSmaller) zooms back in, unless a zoom was
    // chosen by hand since the pattern was chosen. Choosing a zoom stops it.
    float zoomTarget() const { return zoom_.target(); }
    // Off (the default): the zoom changes after a hand-over only when the new pattern would
    // not fit. On: every hand-over ends with the new pattern fitted, zoomed in or out.
    static bool fitsEachPattern() { return GradualZoom::fitsEachPattern(); }
    static void setFitsEachPattern(bool fits) { GradualZoom::setFitsEachPattern(fits); }

    // --- the juggler figure behind the balls (off unless asked for)
    bool showsJuggler() const { return showsJuggler_; }
    void setShowsJuggler(bool shown);
    // Whether views in windows show the juggler: those open now and those opened later.
    static bool jugglerInWindows();
    static void setJugglerInWindows(bool shown);
    // The figure for the pattern shown, none while it is hidden or without a pattern.
    const JugglerFigure* juggler();
    // Each arm's pieces (JugglerFigure::armPieces), hand 0's first.
    const std::array<DrawRectManager, 2 * JugglerFigure::kArmPieces>& armRectManagers() const {
        return armRectManagers_;
    }

    // --- platform::View
    void drawRect(platform::Painter& painter, const Rect& area) override;
    bool isOpaque() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }
    void keyDown(const platform::KeyEvent& event) override;
    void awakeFromNib() override;
    void windowDidResize() override;
    void windowDidBecomeMain() override;

  private:
    void centreBounds();
    void growManagers(int32_t balls, bool hands);
    void replaceDirectly(std::shared_ptr<SiteSwap> p);
    // A routine's title follows its clock, set only when it changes.
    void followRoutineTitle();
    // A zoom the view chooses itself, at once: it stops a gradual zoom.
    void settleZoom(float x);
    void applyUnitSide(float x);
    GradualZoom::ZoomIn zoomInAfterHandOver() const;
    // Zooms out, gradually, so that all of `patterns` are in view; in as `zoomIn` allows.
    void zoomToShow(std::initializer_list<const JPattern*> patterns, GradualZoom::ZoomIn zoomIn);
    void stepZoom();
    void announceZoom();
    void restFrameTimerUnlessPlaying();
    // One frame's step of a playing clock, sounding what it passes in the window in front.
    void playStep();
    void post(std::string_view notification);
    void markMovedObjects();
    void drawJuggler(platform::Painter& painter, const JPattern& shown);

    const Shown shown_;
    std::vector<platform::Color> colors_;
    std::vector<DrawRectManager> ballRectManagers_;
    std::vector<DrawRectManager> handRectManagers_;
    Rect previousBounds_;
    PatternClock clock_;
    bool isPlaying_ = false;
    WaitCursors waitCursors_;
    std::unique_ptr<platform::Timer> frameTimer_;
    float unitSide_ = 1.0f;
    // The white page and guide lines kept as a layer: what they were painted for.
    Rect backgroundBounds_{};
    std::uint64_t backgroundVersion_ = 0;
    GradualZoom zoom_;
    bool zoomedByHand_ = false;  // since the latest hand-over was armed
    std::string routineTitle_;
    bool showsJuggler_ = false;
    std::optional<JugglerFigure> figure_;
    std::shared_ptr<JPattern> figureFor_;  // the pattern the figure was sized to
    std::array<DrawRectManager, 2 * JugglerFigure::kArmPieces> armRectManagers_;
};
