#include "notation/HandStyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../transition/HandOverPlayback.h"
#include "notation/SiteSwap.h"
#include "transition/JuggledTransition.h"

namespace {

HandStyle style(const std::string& text) {
    Result<HandStyle> s = HandStyle::parse(text);
    EXPECT_TRUE(s) << text << ": " << s.why();
    return s ? s.value() : HandStyle();
}

std::shared_ptr<SiteSwap> make(const std::string& sequence, const HandStyle& s = HandStyle()) {
    auto p = SiteSwap::read(sequence, s);
    EXPECT_TRUE(p) << sequence << ": " << p.why();
    return p ? std::move(p).value() : nullptr;
}

// Hand 0's x at every half unit of one loop.
std::vector<float> handZeroX(SiteSwap& p) {
    std::vector<float> xs;
    for (float t = p.startLoop(); t < p.endLoop(); t += 0.5f) {
        p.computePointsAtTime(t);
        xs.push_back(p.pointForHandNumber(0).x);
    }
    return xs;
}

}  // namespace

TEST(HandStyle, TextReadsBackAsTheSameStyle) {
    std::vector<std::string> texts = {"", "Mine: {32,0}{10,-2.5} {-4,1}{30,0}",
                                      "{1,2}{3,4}, width 1.5, height 0.25", "Normal, width 2",
                                      "Shower, height 1.25"};
    for (const HandStyle& builtIn : HandStyle::builtIns()) {
        texts.push_back(builtIn.text());
        EXPECT_FALSE(builtIn.name().empty());
    }
    for (const std::string& text : texts) {
        const HandStyle s = style(text);
        EXPECT_EQ(style(s.text()), s) << text;
    }
    EXPECT_EQ(style("mills mess").name(), "Mills Mess");
    EXPECT_EQ(style("Mine: {32,0}{10,0}").name(), "Mine");
    EXPECT_EQ(style("{32,0}{10,0}").name(), "Custom");
    EXPECT_TRUE(style("Normal").isDefault());
    EXPECT_EQ(style("").name(), "Normal");
    EXPECT_EQ(style("Shower, width 2").width(), 2.0f);
}

TEST(HandStyle, RefusesWhatIsNotAStyle) {
    for (const char* text : {"Juggle Fast", "{1,2}", "{1,2}{3}", "{1,2}{3,4", "{a,2}{3,4}",
                             ": {1,2}{3,4}", "Mine:", "{1,2}{3,4}, width 0", "Reverse, depth 2",
                             "{1e9,0}{0,0}", "{1,2}{3,4} x", "Reverse, width nan"}) {
        const Result<HandStyle> s = HandStyle::parse(text);
        EXPECT_FALSE(s) << text;
        EXPECT_FALSE(s.why().empty()) << text;
    }
}

// The default style, given or not, lays every classic string out to the last bit as before.
TEST(HandStyle, DefaultStyleChangesNoKeyframe) {
    for (const char* sequence : {"3", "531", "55rrq555", "b1", "(4,2x)*", "24[54]"}) {
        const auto plain = SiteSwap::read(sequence).value();
        const auto given = make(sequence, style("Normal"));
        ASSERT_EQ(plain->startLoop(), given->startLoop());
        ASSERT_EQ(plain->endLoop(), given->endLoop());
        for (int32_t ball = 0; ball < plain->numberOfBalls(); ++ball) {
            const auto& a = plain->ballTimelineAtIndex(ball).hands();
            const auto& b = given->ballTimelineAtIndex(ball).hands();
            ASSERT_EQ(a.size(), b.size()) << sequence;
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].point(), b[k].point()) << sequence << " ball " << ball;
                EXPECT_EQ(a[k].time(), b[k].time()) << sequence << " ball " << ball;
            }
        }
    }
}

TEST(HandStyle, MillsMessCrossesTheCentreLineAndNormalNever) {
    const std::vector<float> normal = handZeroX(*make("3"));
    EXPECT_GT(*std::min_element(normal.begin(), normal.end()), 0.0f);
    const std::vector<float> mills = handZeroX(*make("3", style("Mills Mess")));
    EXPECT_LT(*std::min_element(mills.begin(), mills.end()), -30.0f);
    EXPECT_GT(*std::max_element(mills.begin(), mills.end()), 30.0f);
}

// Each throw takes the next line whatever the pattern's length, mirrored for the left hand:
// a reverse cascade catches at 10 cm and throws at 32 cm (2.5 units a centimetre), and a
// three-line style over "3" comes back to its first line only after six throws.
TEST(HandStyle, ThrowsTakeTheLinesInTurn) {
    const auto reverse = make("3", style("Reverse"));
    const auto cycle = make("3", style("{30,0}{10,0} {20,0}{11,0} {40,0}{12,0}"));
    // A throw is a held keyframe followed by a flight; a catch ends a flight.
    std::vector<std::pair<float, float>> thrown;  // (time, x in cm on the hand's side)
    for (const auto& p : {reverse, cycle}) {
        for (int32_t ball = 0; ball < 3; ++ball) {
            const auto& keys = p->ballTimelineAtIndex(ball).hands();
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const float x = keys[i].point().x * (keys[i].handNumber() == 0 ? 1.0f : -1.0f);
                const bool throws =
                    keys[i].isHeld() && i + 1 < keys.size() && !keys[i + 1].isHeld();
                if (p == reverse && throws) {
                    EXPECT_EQ(x, 80.0f);  // thrown from outside
                } else if (p == reverse && !keys[i].isHeld()) {
                    EXPECT_EQ(x, 25.0f);  // caught inside
                } else if (throws) {
                    thrown.emplace_back(keys[i].time(), x / 2.5f);
                }
            }
        }
    }
    // Thrown a beat after the catch: throws on beats 0, 1, 2, ... leave at 10, 11, 12, 10 cm.
    ASSERT_GE(thrown.size(), 6u);
    for (const auto& [time, cm] : thrown) {
        const auto beat = static_cast<int>(time / 32.0f) - 1;
        EXPECT_EQ(cm, 10.0f + static_cast<float>(beat % 3)) << time;
    }
}

// Both hands throw at once in pairs: over a loop they never come nearer than a hand's width
// (50 units), and a ball that stays in its hand is thrown further out than one that crosses.
TEST(HandStyle, PairsKeepTheHandsAHandsWidthApart) {
    for (const char* sequence : {"(4,4)", "(4,2x)*", "(6x,4)*", "([44],[44])(4,0)", "(2x,1)!",
                                 "41x(4x,3)", "(6r,6r)", "([66x],2)(2,[66x])"}) {
        const auto p = make(sequence);
        float nearest = 1e9f;
        for (float t = p->startLoop(); t < p->endLoop(); t += 0.5f) {
            p->computePointsAtTime(t);
            nearest = std::min(nearest, p->pointForHandNumber(0).x - p->pointForHandNumber(1).x);
        }
        EXPECT_GE(nearest, 50.0f) << sequence;
    }
    const auto box = make("(4,2x)*");
    EXPECT_GT(box->throwPointForToss({4, 0, 0, false}, 0).x,
              box->throwPointForToss({2, 0, 0, true}, 0).x);
}

// A style moves the points and the extent follows: a wide style reaches further out.
TEST(HandStyle, ExtentFollowsTheStyle) {
    const auto normal = make("3");
    const auto wide = make("3", style("Wide"));
    EXPECT_GT(wide->maxWidth(), normal->maxWidth());
    const auto narrow = make("3", style("Reverse, width 0.5"));
    EXPECT_LT(narrow->maxWidth(), make("3", style("Reverse"))->maxWidth());
}

// Every built-in style over classic, pair and multiplex strings loops without a jump.
TEST(HandStyle, StyledPatternsLoop) {
    for (const HandStyle& s : HandStyle::builtIns()) {
        for (const char* sequence : {"3", "531", "(4,2x)*", "24[54]", "51", "441"}) {
            const auto p = make(sequence, s);
            const float loop = p->endLoop() - p->startLoop();
            for (float t = p->startLoop(); t < p->endLoop(); t += 3.5f) {
                p->computePointsAtTime(t);
                std::vector<Point> first;
                for (int32_t b = 0; b < p->numberOfBalls(); ++b) {
                    first.push_back(p->pointForBallNumber(b));
                }
                p->computePointsAtTime(t + loop);
                for (int32_t b = 0; b < p->numberOfBalls(); ++b) {
                    const Point q = p->pointForBallNumber(b);
                    EXPECT_LT(std::hypot(q.x - first[b].x, q.y - first[b].y), 0.01f)
                        << s.name() << " " << sequence << " ball " << b << " at " << t;
                }
            }
        }
    }
}

// Hand-overs between styled patterns, glided and juggled, move no ball further in a step
// than a classic hand-over does.
TEST(HandStyle, HandOversBetweenStyledPatternsDoNotJump) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"3", "Mills Mess"}, {"531", "Reverse"}, {"3", "Normal"}, {"51", "Shower"}, {"5", "Wide"}};
    for (const auto& [a, styleA] : pairs) {
        for (const auto& [b, styleB] : pairs) {
            const auto from = make(a, style(styleA));
            const auto to = make(b, style(styleB));
            for (const float at : handOverRequestTimes(*from)) {
                const std::string what = a + " " + styleA + " to " + b + " " + styleB;
                const auto glide = Transition::initFromSiteSwap(*make(a, style(styleA)), to, at);
                ASSERT_TRUE(glide) << what;
                std::vector<int32_t> continues;
                for (int32_t i = 0; i < glide->numberOfBalls(); ++i) {
                    continues.push_back(i < from->numberOfBalls() ? i : -1);
                }
                const LargestStep glided = largestBallStep(*from, *to, *glide, continues, at);
                EXPECT_LE(glided.distance, 10.0f) << what << " glided, " << glided.where;

                auto juggled = JuggledTransition::initFromSiteSwap(*from, to, at);
                ASSERT_TRUE(juggled) << what << ": " << juggled.why();
                const auto& x = juggled.value();
                const LargestStep step =
                    largestBallStep(*from, *to, *x, x->ballsAtStart(), at, to->numberOfBalls());
                EXPECT_LE(step.distance, 10.0f) << what << " juggled, " << step.where;
            }
        }
    }
}
