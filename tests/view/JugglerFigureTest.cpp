#include "view/JugglerFigure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fakes/FakePlatform.h"
#include "view/JuggleView.h"

namespace {

float distance(Point a, Point b) {
    return static_cast<float>(
        std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y));
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.width <= outer.origin.x + outer.width &&
           inner.origin.y + inner.height <= outer.origin.y + outer.height;
}

}  // namespace

// Over a loop of each pattern, both arms end exactly at the hands, with the elbow at the
// upper arm's length from the fixed shoulder and the forearm's from the hand, bent outward
// and never above the shoulder; the figure's reach holds every arm.
TEST(JugglerFigure, ArmsReachTheHandsWithElbowsBentOutAndDown) {
    for (const char* sequence : {"3", "531", "9", "(4,2x)*", "40", "24[54]", "5r"}) {
        SCOPED_TRACE(sequence);
        auto pattern = SiteSwap::initWithSequence(sequence);
        ASSERT_TRUE(pattern);
        const JugglerFigure figure = JugglerFigure::forPattern(*pattern);
        const Point shoulders[2] = {figure.shoulder(0), figure.shoulder(1)};
        EXPECT_GT(shoulders[0].x, 0.0f);
        EXPECT_EQ(shoulders[1].x, -shoulders[0].x);
        const float start = pattern->startLoop();
        const float end = pattern->endLoop();
        for (int i = 0; i <= 200; ++i) {
            const float t = start + (end - start) * static_cast<float>(i) / 200.0f;
            pattern->computePointsAtTime(t);
            for (int32_t hand = 0; hand < 2; ++hand) {
                const Point at = pattern->pointForHandNumber(hand);
                const ArmPose pose = figure.arm(hand, at);
                EXPECT_EQ(pose.shoulder, shoulders[hand]);
                if (!(at == JPattern::kUnplaced)) {
                    EXPECT_EQ(pose.hand, at) << "t " << t;
                }
                EXPECT_NEAR(distance(pose.shoulder, pose.elbow), figure.upperArm(),
                            figure.upperArm() * 1e-4f)
                    << "t " << t << " hand " << hand;
                EXPECT_NEAR(distance(pose.elbow, pose.hand), figure.forearm(),
                            figure.forearm() * 1e-4f)
                    << "t " << t << " hand " << hand;
                const float outward = hand == 0 ? 1.0f : -1.0f;
                // Outward of the straight line from shoulder to hand, and below the shoulder.
                const float cross =
                    (pose.hand.x - pose.shoulder.x) * (pose.elbow.y - pose.shoulder.y) -
                    (pose.hand.y - pose.shoulder.y) * (pose.elbow.x - pose.shoulder.x);
                EXPECT_GE(cross * outward, 0.0f) << "t " << t << " hand " << hand;
                EXPECT_LT(pose.elbow.y, pose.shoulder.y) << "t " << t << " hand " << hand;
                const Rect reach = figure.armRect(pose);
                EXPECT_LE(
                    std::max(std::abs(reach.origin.x), std::abs(reach.origin.x + reach.width)),
                    figure.halfWidth() + 1e-3f);
            }
        }
    }
}

// GIVEN a playing 640 x 480 view showing the juggler
class JugglerInView : public ::testing::Test {
  protected:
    void SetUp() override {
        view.setPattern(SiteSwap::initWithSequence("531"));
        view.setShowsJuggler(true);
        view.setIsPlaying(true);
    }
    fakes::FakeToolkit toolkit;
    JuggleView view{Rect{{0, 0}, 640, 480}};
};

// Each frame marks where each arm was and where it is, computed here from the hands, and
// repaints neither the whole view nor the still head and body on their own.
TEST_F(JugglerInView, AFrameMarksTheArmsOldAndNewPlaces) {
    const JugglerFigure figure = JugglerFigure::forPattern(*view.pattern());
    view.awakeFromNib();
    fakes::FakeTimer& tick = *toolkit.timers.back();
    tick.fire();
    const auto pieces = [&] {
        std::vector<Rect> all;
        for (int32_t hand = 0; hand < 2; ++hand) {
            const ArmPose pose = figure.arm(hand, view.pattern()->pointForHandNumber(hand));
            for (const Rect& piece : figure.armPieces(pose)) {
                all.push_back(piece);
            }
        }
        return all;
    };
    for (int frame = 0; frame < 120; ++frame) {
        const std::vector<Rect> before = pieces();
        view.clearMarks();
        tick.fire();
        ASSERT_FALSE(view.wholeMarked()) << "frame " << frame;
        const std::vector<Rect> now = pieces();
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == before[i]) {
                continue;
            }
            for (const Rect& wanted : {before[i], now[i]}) {
                bool marked = false;
                for (const Rect& mark : view.marks()) {
                    marked = marked || contains(mark, wanted);
                }
                EXPECT_TRUE(marked) << "frame " << frame << " piece " << i;
            }
        }
        for (const Rect& mark : view.marks()) {
            EXPECT_FALSE(contains(mark, figure.headRect())) << "frame " << frame;
        }
    }
}

// Painted behind the balls: every ball is painted after the last of the figure's calls, and
// a view without the juggler paints exactly as before.
TEST_F(JugglerInView, IsPaintedBehindTheBallsAndOnlyWhenShown) {
    for (int i = 0; i < 40; ++i) {
        view.incrementTime();
    }
    view.nextFrame();
    fakes::RecordingPainter with;
    view.drawRect(with, view.bounds());
    view.setShowsJuggler(false);
    fakes::RecordingPainter without;
    view.drawRect(without, view.bounds());
    ASSERT_GT(with.calls.size(), without.calls.size());
    // What the figure adds comes before the hands and balls, which follow unchanged.
    const std::size_t added = with.calls.size() - without.calls.size();
    const std::size_t background = 3;  // the white fill and the two guide lines
    for (std::size_t i = 0; i < without.calls.size(); ++i) {
        const std::size_t j = i < background ? i : i + added;
        EXPECT_EQ(with.calls[j].op, without.calls[i].op) << i;
        EXPECT_EQ(with.calls[j].rect, without.calls[i].rect) << i;
        EXPECT_EQ(with.calls[j].a, without.calls[i].a) << i;
        EXPECT_EQ(with.calls[j].color, without.calls[i].color) << i;
    }
}

// Zoom to fit makes room for the figure: its head and its elbows stay in view.
TEST_F(JugglerInView, ZoomToFitHoldsTheFigure) {
    view.setIsPlaying(false);
    view.setPattern(SiteSwap::initWithSequence("1"));
    const JugglerFigure figure = JugglerFigure::forPattern(*view.pattern());
    const float withFigure = view.fitUnitSideFor(*view.pattern());
    view.zoomToFit();
    const Rect b = view.bounds();
    EXPECT_LE(figure.top(), b.origin.y + b.height);
    EXPECT_LE(figure.halfWidth(), b.origin.x + b.width);
    view.setShowsJuggler(false);
    EXPECT_GT(view.fitUnitSideFor(*view.pattern()), withFigure) << "the low pattern alone";
}
