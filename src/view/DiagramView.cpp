// [SECTION] geometry: the page, rails, cursor and notation rectangles
// [SECTION] following a view: segments and the notation row
// [SECTION] the page: where the window of beats starts
// [SECTION] the throws on the page
// [SECTION] follow, resize, the end of the story
// [SECTION] painting

#include "view/DiagramView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "notation/SiteSwap.h"
#include "notation/TermSpan.h"
#include "notation/TimeUnits.h"
#include "transition/JuggledTransition.h"
#include "transition/RoutinePattern.h"
#include "transition/Transition.h"
#include "view/JuggleView.h"

namespace {

constexpr float kBeat = kTimeUnitsPerBeat;
constexpr float kRailInset = 24.0f;  // rails stand this far inside the ladder's edges
constexpr float kNotationHeight = 40.0f;
constexpr float kBottomMargin = 6.0f;
constexpr float kDefaultHeight = 200.0f;

const platform::Color kHighlight{1.0f, 0.87f, 0.35f, 1.0f};
const platform::Color kGrid{0.9f, 0.9f, 0.9f, 1.0f};
const platform::Color kRail{0.45f, 0.45f, 0.45f, 1.0f};
const platform::Color kCursor{0.85f, 0.0f, 0.0f, 1.0f};
const platform::Color kHandOver{0.93f, 0.95f, 1.0f, 1.0f};

// The longest flight in a pattern's keyframes: how far before a window to look for
// balls still in the air.
float longestFlight(const JPattern& pattern) {
    float longest = 0.0f;
    for (int32_t b = 0; b < pattern.numberOfBalls(); ++b) {
        const auto& keys = pattern.ballTimelineAtIndex(b).hands();
        for (std::size_t i = 1; i < keys.size(); ++i) {
            longest = std::max(longest, keys[i].time() - keys[i - 1].time());
        }
    }
    return longest + kBeat;
}

}  // namespace

// [SECTION] geometry: the page, rails, cursor and notation rectangles

DiagramView::DiagramView(Rect frame) : platform::View(frame), colors_(JuggleView::ballColors()) {}

Rect DiagramView::frameForBeats(int32_t beats) {
    return Rect{{0, 0},
                kLeftMargin + kBeatWidth * static_cast<float>(beats) + kRightMargin,
                kDefaultHeight};
}

void DiagramView::setFixedWindow(int32_t firstBeat, int32_t beats) {
    fixedBeats_ = std::max(1, beats);
    windowStart_ = static_cast<float>(firstBeat) * kBeat;
    cursorVisible_ = false;
    collected_ = false;
    setNeedsDisplay(true);
}

int32_t DiagramView::visibleBeats() const {
    if (fixedBeats_ > 0) {
        return fixedBeats_;
    }
    const float room = bounds().width - kLeftMargin - kRightMargin;
    return std::max(4, static_cast<int32_t>(room / kBeatWidth));
}

float DiagramView::xForTime(float t) const {
    return kLeftMargin + (t - windowStart_) / kBeat * kBeatWidth;
}

float DiagramView::railY(int32_t hand) const {
    const float top = bounds().height - kNotationHeight;
    if (hand == 0) {
        return top - kRailInset;
    }
    if (hand == 1) {
        return kBottomMargin + kRailInset;
    }
    return hand >= 4 ? top : kBottomMargin;  // entries come from above, drops leave below
}

Rect DiagramView::cursorRect() const {
    const float x = xForTime(drawnCursorTime_);
    const float top = bounds().height - kNotationHeight;
    return Rect{{x - 2.0f, kBottomMargin - 1.0f}, 4.0f, top - kBottomMargin + 2.0f};
}

Rect DiagramView::notationRect() const {
    const float height = bounds().height;
    return Rect{{0.0f, height - kNotationHeight}, bounds().width, kNotationHeight};
}

// [SECTION] following a view: segments and the notation row

namespace {

// The colour index of every ball of a pattern, as the view paints them now.
std::vector<int32_t> colorsNow(const JuggleView& view, const JPattern& pattern) {
    std::vector<int32_t> colors;
    for (int32_t b = 0; b < pattern.numberOfBalls(); ++b) {
        colors.push_back(view.colorIndexOfBall(b));
    }
    return colors;
}

int64_t beatAt(float time) {
    return static_cast<int64_t>(std::floor(static_cast<double>(time) / kBeat));
}

}  // namespace

int32_t DiagramView::colorIndex(const LadderSegment& segment, int32_t ball) const {
    const auto at = static_cast<std::size_t>(ball);
    return ball >= 0 && at < segment.colors.size() ? segment.colors[at] : ball;
}

void DiagramView::rebuildRoutineSegments(const JuggleView& view) {
    const RoutinePattern& routine = *view.routine();
    const std::vector<RoutinePattern::Piece>& pieces = routine.pieces();
    const auto count = static_cast<int64_t>(pieces.size());
    const float pass = routine.roundLength();
    if (count == 0 || pass <= 0.0f) {
        return;
    }
    // Pieces counted on from the routine's start over every round: diagram time is routine time.
    const float t = std::max(view.time(), 0.0f);
    const auto passes = static_cast<int64_t>(std::floor(t / pass));
    const float within = t - static_cast<float>(passes) * pass;
    int64_t now = count - 1;
    for (int64_t k = 0; k < count; ++k) {
        if (within < pieces[static_cast<std::size_t>(k)].end) {
            now = k;
            break;
        }
    }
    now += passes * count;
    // An entry's stretch shows the bridge ahead and the next entry; a bridge's the entry it
    // leaves too. Entries and bridges alternate, entries at even pieces.
    const int64_t first = now % 2 == 0 ? now : now - 1;
    if (first == builtRoutinePiece_ && !segments_.empty()) {
        return;
    }
    builtRoutinePiece_ = first;
    segments_.clear();
    for (int64_t k = first; k < first + 3; ++k) {
        const RoutinePattern::Piece& piece = pieces[static_cast<std::size_t>(k % count)];
        const float passStart = static_cast<float>(k / count) * pass;
        std::vector<int32_t> colors;
        for (const int32_t ball : piece.balls) {
            colors.push_back(view.colorIndexOfBall(ball));
        }
        segments_.push_back({piece.pattern, passStart + piece.start - piece.localStart,
                             piece.localStart, piece.localStart + (piece.end - piece.start),
                             std::move(colors)});
    }
    collected_ = false;
}

void DiagramView::rebuildSegments(const JuggleView& view) {
    if (view.routine()) {
        rebuildRoutineSegments(view);
        return;
    }
    builtRoutinePiece_ = -1;
    const std::shared_ptr<JPattern>& shown = view.pattern();
    const std::shared_ptr<Transition>& transition = view.transition();
    const auto holds = [this](const JPattern* pattern) {
        return std::any_of(segments_.begin(), segments_.end(), [pattern](const LadderSegment& s) {
            return s.pattern.get() == pattern;
        });
    };
    constexpr float kNever = std::numeric_limits<float>::infinity();
    if (transition && (view.willTransition() || view.isTransitioning())) {
        if (holds(transition.get()) && builtEndSiteSwap1_ == transition->endSiteSwap1()) {
            return;
        }
        // Old-siteswap time of the transition's time 0: the transition replays the old
        // siteswap's balls from the flights they are in at the switch, so the old one gives
        // the throws released before the switch, less those flights (collectThrows).
        const float origin = transition->endSiteSwap1() - transition->startTransition();
        std::vector<LadderSegment> next;
        std::vector<int32_t> colors = colorsNow(view, *transition);
        if (view.willTransition() && shown) {
            next.push_back(
                {shown, 0.0f, -kNever, transition->endSiteSwap1(), colorsNow(view, *shown)});
            if (const auto* juggled = dynamic_cast<const JuggledTransition*>(transition.get())) {
                // The juggled hand-over numbers the balls anew; each keeps its colour.
                colors = JuggleView::colorOrderThrough(
                    *juggled, [&view](int32_t ball) { return view.colorIndexOfBall(ball); });
            }
        }
        next.push_back({transition, origin, -kNever, transition->endTransition(), colors});
        next.push_back({transition->nextSiteSwap(),
                        origin + transition->endTransition() - transition->startSiteSwap2(),
                        transition->startSiteSwap2(), kNever, colors});
        segments_ = std::move(next);
        builtEndSiteSwap1_ = transition->endSiteSwap1();
        collected_ = false;
        return;
    }
    if (!shown) {
        if (!segments_.empty()) {
            segments_.clear();
            collected_ = false;
        }
        return;
    }
    // Steady: a finished hand-over into this pattern stays on the page; anything else
    // starts a plain ladder.
    if (segments_.empty() || segments_.back().pattern != shown) {
        segments_ = {LadderSegment{shown, 0.0f, -kNever, kNever, colorsNow(view, *shown)}};
        collected_ = false;
    }
}

NotationRow DiagramView::notationFor(const JuggleView& view) const {
    NotationRow row;
    const auto add = [&row](const std::string& text) {
        const auto first = static_cast<int32_t>(row.text.size());
        row.text += text;
        return first;
    };
    // Marks the term of `siteSwap` (written from `first`) thrown at diagram time c.
    const auto mark = [&row](const SiteSwap& siteSwap, int32_t first, float patternTime) {
        const TermSpan span = spanAtBeat(siteSwap, beatAt(patternTime));
        if (span.length > 0) {
            row.highlight = TermSpan{first + span.first, span.length};
        }
    };
    if (const std::shared_ptr<RoutinePattern>& routine = view.routine()) {
        // The pattern playing, the bridge ahead and the pattern it leads into.
        const RoutineSegment& now =
            routine->segments()[static_cast<std::size_t>(routine->segmentAt(view.time()))];
        const std::vector<RoutineEntry>& entries = routine->entries();
        add(entries[static_cast<std::size_t>(now.entry)].siteswap);
        if (!now.bridge.empty()) {
            add("  " + now.bridge);
        }
        add("  " + entries[static_cast<std::size_t>(now.entry + 1) % entries.size()].siteswap);
        return row;
    }
    const float c = cursorTime_;
    const std::shared_ptr<Transition>& transition = view.transition();
    const bool handOver = transition && (view.willTransition() || view.isTransitioning());
    if (!handOver || segments_.size() < 2) {
        if (const auto shown = view.siteSwap()) {
            const int32_t first = add(shown->sequence());
            if (cursorVisible_) {
                mark(*shown, first, view.time());
            }
        }
        return row;
    }
    // Old siteswap, the bridge of a juggled hand-over, the new siteswap: each marked while
    // its throws are made.
    const LadderSegment& between = segments_[segments_.size() - 2];
    const LadderSegment& after = segments_.back();
    const float leaveOld = between.offset + transition->startTransition();
    const float enterNew = between.offset + transition->endTransition();
    const auto* juggled = dynamic_cast<const JuggledTransition*>(transition.get());
    float bridgeStart = enterNew;
    float bridgeEnd = enterNew;
    std::string bridge;
    if (juggled != nullptr) {
        bridge = juggled->bridge().notation();
        bridgeStart = between.offset + juggled->bridgeStartTime();
        bridgeEnd = bridgeStart + kBeat * static_cast<float>(juggled->bridge().throws.size());
    }
    const bool now = cursorVisible_;
    if (segments_.size() == 3) {
        if (const auto* old = dynamic_cast<const SiteSwap*>(segments_.front().pattern.get())) {
            const int32_t first = add(old->sequence());
            if (now && (c < leaveOld || (juggled != nullptr && c < bridgeStart))) {
                mark(*old, first, c - segments_.front().offset);
            }
            add(" ");
        }
    }
    if (!bridge.empty()) {
        add("via ");
        const int32_t first = add(bridge);
        const std::vector<TermSpan> spans = classicTermSpans(bridge);
        const int64_t beat = beatAt(c - bridgeStart);
        if (now && c >= bridgeStart && beat >= 0 && beat < static_cast<int64_t>(spans.size())) {
            const TermSpan span = spans[static_cast<std::size_t>(beat)];
            row.highlight = TermSpan{first + span.first, span.length};
        }
        add(" ");
    }
    const int32_t to = add("to");
    if (now && juggled == nullptr && c >= leaveOld && c < enterNew) {
        row.highlight = TermSpan{to, 2};
    }
    add(" ");
    const SiteSwap& next = *transition->nextSiteSwap();
    const int32_t first = add(next.sequence());
    if (now && (c >= enterNew || (juggled != nullptr && c >= bridgeEnd))) {
        mark(next, first, c - after.offset);
    }
    return row;
}

// [SECTION] the page: where the window of beats starts

void DiagramView::placeWindow() {
    if (fixedBeats_ > 0) {
        return;
    }
    // Pages turn when the cursor nears the right edge or goes back past the left one.
    const float beat = cursorTime_ / kBeat;
    const float first = windowStart_ / kBeat;
    const auto shown = static_cast<float>(visibleBeats());
    if (beat < first + 0.25f || beat > first + shown - 1.5f) {
        const float start = std::floor(beat) - 1.0f;
        const float page = std::max(start, std::min(0.0f, std::floor(beat))) * kBeat;
        if (page != windowStart_) {
            windowStart_ = page;
            collected_ = false;
        }
    }
}

// [SECTION] the throws on the page

namespace {

// Where an earlier pattern has the flight released by the same hand at the same moment.
std::vector<LadderThrow>::iterator sameFlight(std::vector<LadderThrow>& throws,
                                              const LadderThrow& t) {
    return std::find_if(throws.begin(), throws.end(), [&t](const LadderThrow& o) {
        return o.throwHand == t.throwHand && std::abs(o.releaseTime - t.releaseTime) < 0.01f;
    });
}

}  // namespace

void DiagramView::collectThrows() {
    throws_.clear();
    throwColors_.clear();
    const float end = windowStart_ + static_cast<float>(visibleBeats()) * kBeat;
    // Each segment's throws in diagram time, each ball numbered by its colour.
    std::vector<std::vector<LadderThrow>> drawn(segments_.size());
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const LadderSegment& segment = segments_[s];
        const float lookBack = fixedBeats_ > 0 ? 0.0f : longestFlight(*segment.pattern);
        const float from =
            std::max(segment.throwsFrom, windowStart_ - lookBack - kBeat - segment.offset);
        const float until = std::min(segment.throwsUntil, end + kBeat - segment.offset);
        for (LadderThrow t : ladderThrows(*segment.pattern, from, until)) {
            t.throwTime += segment.offset;
            t.releaseTime += segment.offset;
            t.catchTime += segment.offset;
            // The same ball keeps its colour, also where a hand-over numbers it anew.
            t.ball = colorIndex(segment, t.ball);
            drawn[s].push_back(t);
        }
    }
    // A hand-over takes each ball over in the flight it is in at the switch, from that
    // flight's release: the beat the throw was made on, where the hand took the ball, is the
    // old pattern's. The old pattern's own drawing of that flight gives way, since the
    // hand-over may end it otherwise (a ball dropped).
    for (std::size_t s = 1; s < segments_.size(); ++s) {
        const LadderSegment& before = segments_[s - 1];
        for (LadderThrow& t : drawn[s]) {
            if (t.throwTime != t.releaseTime || t.throwHand >= 2) {
                continue;
            }
            const float release = t.releaseTime - before.offset;
            std::vector<LadderThrow> old =
                ladderThrows(*before.pattern, release - 1.0f, release + 1.0f);
            for (LadderThrow& o : old) {
                o.releaseTime += before.offset;
            }
            if (const auto same = sameFlight(old, t); same != old.end()) {
                t.throwTime = same->throwTime + before.offset;
                if (const auto shown = sameFlight(drawn[s - 1], t); shown != drawn[s - 1].end()) {
                    drawn[s - 1].erase(shown);
                }
            }
        }
    }
    for (const std::vector<LadderThrow>& throws : drawn) {
        for (const LadderThrow& t : throws) {
            const bool started = fixedBeats_ == 0 || t.throwTime >= windowStart_;
            if (started && t.throwTime < end && t.catchTime > windowStart_) {
                throws_.push_back(t);
                throwColors_.push_back(colors_[static_cast<std::size_t>(t.ball) % colors_.size()]);
            }
        }
    }
    collected_ = true;
    pageVersion_ = platform::newLayerVersion();
}

// [SECTION] follow, resize, the end of the story

void DiagramView::follow(const JuggleView* view) {
    if (view == nullptr || !view->pattern()) {
        if (!segments_.empty() || !notation_.text.empty()) {
            segments_.clear();
            notation_ = NotationRow{};
            collected_ = false;
            setNeedsDisplay(true);
        }
        return;
    }
    rebuildSegments(*view);
    float offset = 0.0f;
    for (const LadderSegment& segment : segments_) {
        if (segment.pattern == view->pattern()) {
            offset = segment.offset;
            break;
        }
    }
    const Rect oldCursor = cursorRect();
    const float oldStart = windowStart_;
    cursorTime_ = view->time() + offset;
    placeWindow();
    NotationRow row = notationFor(*view);
    if (!collected_ || windowStart_ != oldStart) {
        collectThrows();
        notation_ = std::move(row);
        drawnCursorTime_ = cursorTime_;
        cursorLagged_ = false;
        setNeedsDisplay(true);
        return;
    }
    if (!(row == notation_)) {
        notation_ = std::move(row);
        setNeedsDisplayInRect(notationRect());
    }
    // Each repaint of the panel costs the window system a round trip. While playing, the
    // cursor is drawn anew on every frame only when it moves kCursorStep or more, else on
    // every other frame: 25 steps a second read as smooth motion for a thin line.
    if (view->isPlaying() && !cursorLagged_ &&
        std::abs(xForTime(cursorTime_) - xForTime(drawnCursorTime_)) < kCursorStep) {
        cursorLagged_ = true;
        return;
    }
    cursorLagged_ = false;
    drawnCursorTime_ = cursorTime_;
    if (cursorVisible_ && !(oldCursor == cursorRect())) {
        setNeedsDisplayInRect(oldCursor);
        setNeedsDisplayInRect(cursorRect());
    }
}

void DiagramView::windowDidResize() {
    // More or fewer beats fit: the page is laid out again at the next follow or paint.
    collected_ = false;
    setNeedsDisplay(true);
}

float DiagramView::endOfStory() const {
    if (segments_.empty()) {
        return 0.0f;
    }
    const LadderSegment& last = segments_.back();
    const float length = last.pattern->endLoop() - last.pattern->startLoop();
    if (segments_.size() == 1) {
        return last.pattern->endLoop();
    }
    return last.throwsFrom + last.offset + length;
}

void DiagramView::drawThrow(platform::Painter& painter, const LadderThrow& t,
                            const platform::Color& color, int32_t twin) const {
    const float x0 = xForTime(t.throwTime);
    const float x1 = xForTime(t.catchTime);
    const float y0 = railY(t.throwHand);
    const float y1 = railY(t.catchHand);
    const float span = x1 - x0;
    // Balls thrown together on the same path are fanned apart so that each shows.
    const float fan = 5.0f * static_cast<float>(twin);
    Point control{(x0 + x1) / 2.0f, (y0 + y1) / 2.0f + fan};
    if (t.throwHand >= 2) {
        control = Point{x0, y1 + (y0 - y1) * 0.2f};  // comes down from above
    } else if (t.catchHand >= 2) {
        control = Point{x1, y0 - (y0 - y1) * 0.2f};  // falls away below
    } else if (t.throwHand == t.catchHand) {
        // Back to the same hand: an arch between the rails, higher for longer throws.
        const float gap = railY(0) - railY(1);
        const float rise = std::min(gap * 0.85f, 8.0f + span * 0.3f) + fan;
        control.y = t.throwHand == 0 ? y0 - rise : y0 + rise;
    }
    // The curve lies inside the triangle of its three points; between pages only the
    // cursor's strips are repainted, and most throws miss them.
    const float reach = kThrowWidth / 2.0f;
    const float left = std::min({x0, x1, control.x}) - reach;
    const float bottom = std::min({y0, y1, control.y}) - reach;
    const float right = std::max({x0, x1, control.x}) + reach;
    const float top = std::max({y0, y1, control.y}) + reach;
    if (!painter.needsToDraw(Rect{{left, bottom}, right - left, top - bottom})) {
        return;
    }
    painter.setColor(color);
    painter.strokeCurve(Point{x0, y0}, control, Point{x1, y1});
}

// [SECTION] painting

void DiagramView::drawRect(platform::Painter& painter, const Rect&) {
    if (!collected_) {
        placeWindow();
        collectThrows();
    }
    const Rect b = bounds();
    const float top = b.height - kNotationHeight;
    const float left = kLeftMargin;
    // The page stays as it is between page turns while the cursor and the notation's mark
    // move over it: a layer of pixels kept, instead of its curves stroked again.
    painter.drawLayer(this, pageVersion_, b, [&](platform::Painter& page) { drawPage(page); });

    if (cursorVisible_ && !segments_.empty()) {
        painter.setColor(kCursor);
        painter.setLineWidth(1.5f);
        const float x = xForTime(drawnCursorTime_);
        painter.strokeLine(Point{x, kBottomMargin}, Point{x, top});
    }

    // The notation, one fixed-pitch cell a character, the throw made now on a marker.
    const float baseline = b.height - kNotationHeight + 14.0f;
    if (const TermSpan span = notation_.highlight; span.length > 0) {
        painter.setColor(kHighlight);
        painter.fillRect(
            Rect{{left + kCharWidth * static_cast<float>(span.first) - 2.0f, baseline - 5.0f},
                 kCharWidth * static_cast<float>(span.length) + 4.0f,
                 kTextSize + 6.0f});
    }
    painter.setColor(platform::named::black);
    for (std::size_t i = 0; i < notation_.text.size(); ++i) {
        const char c = notation_.text[i];
        const float x = left + kCharWidth * (static_cast<float>(i) + 0.5f);
        const Rect cell{
            {x - kCharWidth, baseline - kTextSize / 2.0f}, 2.0f * kCharWidth, 2.0f * kTextSize};
        if (c != ' ' && painter.needsToDraw(cell)) {
            painter.drawText(Point{x, baseline}, std::string_view(&notation_.text[i], 1), kTextSize,
                             platform::TextAlign::center);
        }
    }
    painter.setLineWidth(1.0f);
}

void DiagramView::drawPage(platform::Painter& painter) const {
    const Rect b = bounds();
    const float top = b.height - kNotationHeight;
    const float left = kLeftMargin;
    const float right = b.width - kRightMargin;
    painter.setShapeClass("");
    painter.setColor(platform::named::white);
    painter.fillRect(b);

    // The stretch the transition plays, between the two siteswaps.
    painter.setColor(kHandOver);
    for (const LadderSegment& segment : segments_) {
        if (const auto* t = dynamic_cast<const Transition*>(segment.pattern.get())) {
            const float x0 = xForTime(t->startTransition() + segment.offset);
            const float x1 = xForTime(t->endTransition() + segment.offset);
            painter.fillRect(Rect{{x0, kBottomMargin}, x1 - x0, top - kBottomMargin});
        }
    }

    // Beat lines, then the rails.
    painter.setLineWidth(1.0f);
    painter.setColor(kGrid);
    const auto beats = visibleBeats();
    for (int32_t i = 0; i <= beats; ++i) {
        const float x = left + kBeatWidth * static_cast<float>(i);
        painter.strokeLine(Point{x, kBottomMargin}, Point{x, top});
    }
    painter.setColor(kRail);
    painter.setLineWidth(1.5f);
    for (int32_t hand = 0; hand < 2; ++hand) {
        painter.strokeLine(Point{left, railY(hand)}, Point{right, railY(hand)});
    }

    painter.setShapeClass("throw");
    painter.setLineWidth(kThrowWidth);
    for (std::size_t i = 0; i < throws_.size(); ++i) {
        int32_t twin = 0;
        for (std::size_t j = i; j-- > 0 && throws_[j].throwTime == throws_[i].throwTime;) {
            const LadderThrow& o = throws_[j];
            if (o.throwHand == throws_[i].throwHand && o.catchHand == throws_[i].catchHand &&
                o.catchTime == throws_[i].catchTime) {
                ++twin;
            }
        }
        drawThrow(painter, throws_[i], throwColors_[i], twin);
    }
    painter.setShapeClass("");

    // What lies left of the first beat: the rail names over a clean margin.
    painter.setColor(platform::named::white);
    painter.fillRect(Rect{{0.0f, 0.0f}, left - 1.0f, top});
    painter.fillRect(Rect{{right + 1.0f, 0.0f}, b.width - right, top});
    painter.fillRect(notationRect());
    painter.setColor(platform::named::black);
    // Hand 0 throws on the picture's right, the juggler's left as the audience sees it; a
    // synchronous pair writes it first.
    if (painter.needsToDraw(Rect{{0.0f, 0.0f}, left, top})) {
        painter.drawText(Point{left / 2.0f, railY(0) - 5.0f}, "L", 14.0f,
                         platform::TextAlign::center);
        painter.drawText(Point{left / 2.0f, railY(1) - 5.0f}, "R", 14.0f,
                         platform::TextAlign::center);
    }
}
