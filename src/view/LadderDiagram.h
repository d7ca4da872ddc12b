#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Pattern.h"
#include "notation/SiteSwap.h"
#include "platform/Painter.h"
#include "platform/View.h"

class JuggleView;

// One flight on the ladder, in the diagram's time units (32 a beat). The ladder starts a
// throw where the hand took the ball for it (at most a beat before the release), so that
// a throw made on beat j starts on beat j, as jugglers draw it.
struct LadderThrow {
    float throwTime = 0.0f;
    float releaseTime = 0.0f;
    float catchTime = 0.0f;
    int32_t throwHand = 0;  // 0, 1; 4 and 5 are the entry hands above the picture
    int32_t catchHand = 0;  // 0, 1; 2 and 3 are the drop hands below it
    int32_t ball = 0;
    friend bool operator==(const LadderThrow&, const LadderThrow&) = default;
};

// The flights of a pattern released in [from, until) of its own time, looped as the
// pattern loops, ordered by throw time and then ball.
std::vector<LadderThrow> ladderThrows(const JPattern& pattern, float from, float until);

// A stretch of the diagram taken from one pattern: diagram time = pattern time + offset,
// and only throws released in [throwsFrom, throwsUntil) of pattern time belong to it. A
// hand-over is three: the old siteswap, the transition, the new siteswap.
struct LadderSegment {
    std::shared_ptr<const JPattern> pattern;
    float offset = 0.0f;
    float throwsFrom = -std::numeric_limits<float>::infinity();
    float throwsUntil = std::numeric_limits<float>::infinity();
    std::vector<int32_t> colors;  // colour index per ball number; identity past its end
};

// Characters [first, first + length) of a notation; length 0 marks nothing.
struct TermSpan {
    int32_t first = 0;
    int32_t length = 0;
    friend bool operator==(const TermSpan&, const TermSpan&) = default;
};
// The terms of a classic siteswap text, one a beat: each value with the 'r' and 'q' marks
// after it, commas left out.
std::vector<TermSpan> classicTermSpans(const std::string& text);
// Where the throws made on `beat` of the siteswap's own time are written: one term, both
// sides of a synchronous pair (also on the pair's second beat, while it is being made).
// Nothing before beat 0.
TermSpan spanAtBeat(const SiteSwap& siteSwap, int64_t beat);

// The notation line above the ladder: the patterns' texts with the throw made now marked.
struct NotationRow {
    std::string text;
    TermSpan highlight;
    std::string highlightedText() const {
        return text.substr(static_cast<std::size_t>(highlight.first),
                           static_cast<std::size_t>(highlight.length));
    }
    friend bool operator==(const NotationRow&, const NotationRow&) = default;
};

// The Diagram: the notation of what a JuggleView plays, with the throw being made now
// marked, over a ladder with one rail per hand, time running to the right, every flight a
// curve in its ball's colour from throw to catch and a cursor at the view's clock. It
// follows one view at a time (follow()), turning a page when the cursor nears the right
// edge, and marks only the cursor and the notation between pages. A fixed window (for
// stills) shows beats [first, first + count) without a cursor.
class DiagramView : public platform::View {
  public:
    explicit DiagramView(Rect frame);

    // Takes up the view's pattern, hand-over and clock; none shows an empty ladder.
    void follow(const JuggleView* view);

    // Shows exactly these beats from now on, and no cursor.
    void setFixedWindow(int32_t firstBeat, int32_t beats);
    // The frame size that fixed window needs at this diagram's scale.
    static Rect frameForBeats(int32_t beats);

    // --- what is shown, for tests and tools
    const std::vector<LadderSegment>& segments() const { return segments_; }
    // The throws on the page; here a throw's ball is its colour index, which follows each
    // ball through a hand-over that numbers the balls anew.
    const std::vector<LadderThrow>& throws() const { return throws_; }
    const NotationRow& notation() const { return notation_; }
    // The view's clock as last followed; the cursor drawn may be a frame behind it.
    float cursorTime() const { return cursorTime_; }
    float windowStart() const { return windowStart_; }
    int32_t visibleBeats() const;
    // Diagram time at which the hand-over shown ends (the new siteswap's first own
    // throw), or the end of the first loop when there is none.
    float endOfStory() const;

    // Geometry, in view units (pixels at scale 1), y up.
    float xForTime(float t) const;
    Rect cursorRect() const;
    Rect notationRect() const;

    void drawRect(platform::Painter& painter, const Rect& area) override;
    bool isOpaque() const override { return true; }
    bool canBecomeMain() const override { return false; }
    void windowDidResize() override;

    static constexpr float kBeatWidth = 26.0f;
    static constexpr float kLeftMargin = 28.0f;
    static constexpr float kRightMargin = 10.0f;
    static constexpr float kTextSize = 18.0f;
    static constexpr float kCharWidth = kTextSize * 0.6f;  // the fixed pitch of the row
    static constexpr float kThrowWidth = 2.0f;
    static constexpr float kCursorStep = 2.0f;  // view units

  private:
    void rebuildSegments(const JuggleView& view);
    NotationRow notationFor(const JuggleView& view) const;
    int32_t colorIndex(const LadderSegment& segment, int32_t ball) const;
    void collectThrows();
    void placeWindow();
    float railY(int32_t hand) const;
    void drawThrow(platform::Painter& painter, const LadderThrow& t, const platform::Color& color,
                   int32_t twin);

    std::vector<LadderSegment> segments_;
    std::vector<LadderThrow> throws_;
    std::vector<platform::Color> throwColors_;  // one per throw
    NotationRow notation_;
    float cursorTime_ = 0.0f;
    float drawnCursorTime_ = 0.0f;
    bool cursorLagged_ = false;
    bool cursorVisible_ = true;
    float windowStart_ = 0.0f;
    int32_t fixedBeats_ = 0;  // 0: follow the cursor page by page
    float builtEndSiteSwap1_ = 0.0f;
    std::vector<platform::Color> colors_;
    bool collected_ = false;
};
