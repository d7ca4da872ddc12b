#pragma once

#include <cstdint>
#include <vector>

#include "platform/Painter.h"
#include "platform/View.h"
#include "view/LadderSegment.h"
#include "view/LadderThrow.h"
#include "view/NotationRow.h"

class JuggleView;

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
    // A routine: the stretch playing, with the bridge and the pattern either side of it.
    void rebuildRoutineSegments(const JuggleView& view);
    NotationRow notationFor(const JuggleView& view) const;
    int32_t colorIndex(const LadderSegment& segment, int32_t ball) const;
    void collectThrows();
    void placeWindow();
    float railY(int32_t hand) const;
    // What stays between page turns: the ladder, its throws and the rails' names.
    void drawPage(platform::Painter& painter) const;
    void drawThrow(platform::Painter& painter, const LadderThrow& t, const platform::Color& color,
                   int32_t twin) const;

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
    int64_t builtRoutinePiece_ = -1;  // the routine's piece (counted over passes) laid out
    std::vector<platform::Color> colors_;
    bool collected_ = false;
    std::uint64_t pageVersion_ = 0;  // a new one each time the page is laid out
};
