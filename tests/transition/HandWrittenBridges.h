#pragma once

#include <memory>
#include <string>
#include <vector>

#include "notation/SiteSwap.h"
#include "transition/Bridge.h"
#include "transition/JuggledTransition.h"

// Bridges worked out by hand, beat by beat with their hands, for pairs the search may not
// answer: each leaves the old siteswap on the beat a hand-over asked for at time 0 starts
// on, from the balls landing there (per beat and hand, read off its layout), and ends in
// the new siteswap's balls landing at its beat toBeat.
struct HandWrittenBridge {
    std::string from;
    std::string to;
    Bridge bridge;
};

inline std::vector<HandWrittenBridge> handWrittenBridges() {
    auto make = [](std::vector<BridgeBeat> beats, int32_t fromBeat, int32_t toBeat) {
        Bridge b;
        for (std::size_t i = 0; i < beats.size(); ++i) {
            int32_t highest = 0;
            for (const BridgeToss& toss : beats[i].tosses) {
                highest = std::max(highest, toss.value);
            }
            b.throws.push_back(highest);
            for (std::size_t n = 0; n < beats[i].enter.size(); ++n) {
                b.enter.push_back(static_cast<int32_t>(i));
            }
            for (std::size_t n = 0; n < beats[i].drop.size(); ++n) {
                b.drop.push_back(static_cast<int32_t>(i));
            }
        }
        b.beats = std::move(beats);
        b.fromBeat = fromBeat;
        b.toBeat = toBeat;
        return b;
    };
    constexpr int32_t R = 0;
    constexpr int32_t L = 1;
    return {
        // 3 lands R, L, R on beats 6, 7, 8. A ball enters in the empty left hand; the right
        // one crosses a 4 as a pair would: R, L on 8 and on 10.
        {"3", "(4,4)", make({{{{R, 4, L}, {L, 2, L}}, {L}, {}}, {{{L, 3, R}}, {}, {}}}, 6, 0)},
        // Both hands land on beat 4, the right again on 6: a 3 and a crossing 4 make it a
        // cascade from beat 6.
        {"(4,2x)*", "3", make({{}, {{{R, 3, L}, {L, 4, R}}, {}, {}}, {}}, 3, 0)},
        // Two land in the left hand on beat 5, then R, L, R: one of the two and the next
        // right-hand ball are dropped, the other goes up as a 4 to beat 9.
        {"24[54]", "3", make({{{{L, 4, L}}, {}, {L}}, {{}, {}, {R}}}, 5, 1)},
        // Three balls enter, two and one handed as multiplexes, to land two by two.
        {"3", "[33]",
         make({{{{R, 2, R}, {R, 4, R}}, {R}, {}}, {{{L, 2, L}, {L, 2, L}, {L, 3, R}}, {L, L}, {}}},
              6, 0)},
        // Both hands land on beats 4 and 6: a 3 and a crossing 4, then a 3 and a drop lead
        // into a cascade from beat 7, its left hand first.
        {"(4,4)", "3",
         make({{}, {{{R, 3, L}, {L, 4, R}}, {}, {}}, {}, {{{R, 3, L}}, {}, {L}}}, 3, 1)},
        // Two balls land on each beat: each hand drops one and throws the other as a 3.
        {"[33]", "3",
         make({{{{L, 3, R}}, {}, {L}}, {{{R, 3, L}}, {}, {R}}, {{{L, 3, R}}, {}, {L}}}, 3, 0)},
        // A ball enters beside each of the next two caught: 4s and 2s, as multiplexes.
        {"3", "24[54]",
         make({{{{R, 4, R}, {R, 2, R}}, {R}, {}}, {{{L, 4, L}, {L, 2, L}}, {L}, {}}}, 6, 2)},
    };
}

// The juggled hand-over from `from` chosen at time `at`: found by the search, or, where the
// search refuses, built from the hand-written bridge for the pair at time 0. None when
// neither gives one.
inline std::shared_ptr<JuggledTransition> juggledOrHandWritten(const SiteSwap& from,
                                                               const std::shared_ptr<SiteSwap>& to,
                                                               float at) {
    if (auto found = JuggledTransition::initFromSiteSwap(from, to, at)) {
        return std::move(found).value();
    }
    for (const HandWrittenBridge& h : handWrittenBridges()) {
        if (h.from == from.sequence() && h.to == to->sequence() && at == 0.0f) {
            auto built = JuggledTransition::initWithBridge(from, to, at, h.bridge);
            return built ? std::move(built).value() : nullptr;
        }
    }
    return nullptr;
}
