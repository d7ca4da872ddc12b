#include "notation/ThrowSchedule.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "notation/ThrowGeometry.h"

namespace {

const char* sideName(int32_t hand) {
    return hand == 1 ? "left" : "right";
}

Refusal periodTooLong() {
    return Refusal{"the pattern repeats only after more than " +
                   std::to_string(SiteSwapLimits::kMaxPeriod) + " beats"};
}

// An orbit of odd length comes back on the same beat of the notation but in the other
// hand: twice round brings it home.
int64_t homeAfter(int64_t orbitBeats) {
    return orbitBeats % 2 != 0 ? 2 * orbitBeats : orbitBeats;
}

// The average of `sum` over `terms` as a reader takes it in: the fraction in lowest terms
// and its decimal, exact to three places or else rounded to two.
std::string averageInWords(int64_t sum, int64_t terms) {
    const int64_t common = ThrowSchedule::gcd(sum, terms);
    const int64_t numerator = sum / common;
    const int64_t denominator = terms / common;
    std::string fraction = std::to_string(numerator) + "/" + std::to_string(denominator);
    const int64_t thousandths = numerator * 1000;
    char decimal[48];
    if (thousandths % denominator == 0) {
        std::snprintf(decimal, sizeof decimal, "%.3f",
                      static_cast<double>(thousandths / denominator) / 1000.0);
        std::string exact = decimal;
        exact.erase(exact.find_last_not_of('0') + 1);
        return fraction + " (" + exact + ")";
    }
    std::snprintf(decimal, sizeof decimal, "%.2f",
                  static_cast<double>(numerator) / static_cast<double>(denominator));
    return fraction + " (about " + decimal + ")";
}

}  // namespace

int64_t ThrowSchedule::gcd(int64_t a, int64_t b) {
    for (;;) {
        const int64_t r = a % b;
        if (r == 0) {
            return b;
        }
        a = b;
        b = r;
    }
}

int64_t ThrowSchedule::lcm(int64_t a, int64_t b) {
    return a * (b / gcd(a, b));
}

Result<int32_t> ThrowSchedule::ballCount(int64_t sum, int64_t terms) {
    if (sum == 0) {
        return Refusal{"no balls: every throw is 0"};
    }
    if (sum % terms != 0) {
        return Refusal{"the throws average " + averageInWords(sum, terms) +
                       ": not a whole number of balls"};
    }
    return static_cast<int32_t>(sum / terms);
}

Result<> ThrowSchedule::classicLandings(const std::vector<SiteSwapTerm>& terms) {
    const auto n = static_cast<int64_t>(terms.size());
    std::vector<int32_t> thrownFrom(terms.size(), -1);
    for (int64_t k = 0; k < n; ++k) {
        const auto landing = static_cast<std::size_t>((k + terms[k].value) % n);
        if (thrownFrom[landing] >= 0) {
            return Refusal{"throws " + std::to_string(thrownFrom[landing] + 1) + " and " +
                           std::to_string(k + 1) + " land on the same beat"};
        }
        thrownFrom[landing] = static_cast<int32_t>(k);
    }
    return {};
}

Result<int32_t> ThrowSchedule::classicPeriod(const std::vector<SiteSwapTerm>& terms) {
    const auto n = static_cast<int64_t>(terms.size());
    int64_t period = 1;
    std::vector<bool> seen(terms.size(), false);
    for (int64_t start = 0; start < n; ++start) {
        if (seen[start]) {
            continue;
        }
        // Every beat is landed on once, so the ball thrown on `start` comes back to it.
        int64_t at = start;
        int64_t orbitBeats = 0;
        do {
            seen[at] = true;
            orbitBeats += terms[at].value;
            at = (at + terms[at].value) % n;
        } while (at != start);
        if (orbitBeats > 0) {
            period = lcm(period, homeAfter(orbitBeats));
            if (period > SiteSwapLimits::kMaxPeriod) {
                return periodTooLong();
            }
        }
    }
    return static_cast<int32_t>(period);
}

Result<ThrowSchedule> ThrowSchedule::pair(const std::vector<SiteSwapThrow>& throws, int32_t beats,
                                          bool byHand, bool pairsOnly) {
    ThrowSchedule z;
    const bool byParity = std::any_of(throws.begin(), throws.end(),
                                      [](const SiteSwapThrow& t) { return t.hand < 0; });
    const int32_t passes = byHand && byParity && beats % 2 != 0 ? 2 : 1;
    z.writtenBeats_ = beats;
    z.beats_ = beats * passes;
    z.slots_ = byHand ? 2 : 1;
    z.pairsOnly_ = pairsOnly;
    z.out_.assign(static_cast<std::size_t>(z.beats_ * z.slots_), {});
    z.in_.assign(z.out_.size(), {});
    for (int32_t pass = 0; pass < passes; ++pass) {
        for (const SiteSwapThrow& term : throws) {
            const int32_t beat = term.beat + pass * beats;
            const int32_t slot = !byHand ? 0 : term.hand >= 0 ? term.hand : beat % 2;
            for (const SiteSwapToss& toss : term.tosses) {
                if (toss.value == 0) {
                    continue;
                }
                Toss t;
                t.toss = toss;
                t.beat = beat;
                t.slot = slot;
                t.landBeat = static_cast<int32_t>((beat + toss.value) % z.beats_);
                t.landSlot = byHand ? (slot + toss.value + (toss.crossing ? 1 : 0)) % 2 : 0;
                auto& out = z.out_[static_cast<std::size_t>(t.beat * z.slots_ + t.slot)];
                t.index = static_cast<int32_t>(out.size());
                out.push_back(static_cast<int32_t>(z.tosses_.size()));
                z.in_[static_cast<std::size_t>(t.landBeat * z.slots_ + t.landSlot)].push_back(
                    static_cast<int32_t>(z.tosses_.size()));
                z.tosses_.push_back(t);
            }
        }
    }
    if (Result<> balanced = z.checkBalance(); !balanced) {
        return Refusal{balanced.why()};
    }
    z.shortenDwells();
    z.orderHeldBalls();
    return z;
}

// Each beat is checked left hand first, as a pair is written.
Result<> ThrowSchedule::checkBalance() const {
    for (int32_t beat = 0; beat < beats_; ++beat) {
        for (int32_t slot = slots_ - 1; slot >= 0; --slot) {
            const std::size_t caught = inAt(beat, slot).size();
            const std::size_t thrown = outAt(beat, slot).size();
            if (caught == thrown) {
                continue;
            }
            std::string where = "beat " + std::to_string(beat + 1);
            if (pairsOnly_) {
                where = std::string("the ") + sideName(slot) + " hand of pair " +
                        std::to_string(beat / 2 + 1);
            } else if (slots_ == 2) {
                where = std::string("the ") + sideName(slot) + " hand on " + where;
            }
            std::string what = " catches " + std::to_string(caught) +
                               (caught == 1 ? " ball" : " balls") + " but throws " +
                               std::to_string(thrown);
            if (caught > thrown) {
                what = (thrown == 0 ? ": balls land where nothing is thrown,"
                                    : ": balls land together,") +
                       what;
            }
            return Refusal{where + what};
        }
    }
    return {};
}

// A hand that throws on two beats running ('!', or a single throw next to a pair) catches
// the next ball a beat after the last: it holds each for half a beat at most, as 'q' says,
// or it would be asked to throw and catch in two places at once.
void ThrowSchedule::shortenDwells() {
    if (slots_ != 2) {
        return;
    }
    for (Toss& t : tosses_) {
        if (!outAt((t.beat + 1) % beats_, t.slot).empty()) {
            t.toss.qCount = std::max(t.toss.qCount, 1);
        }
    }
}

// The k-th ball caught is the k-th thrown, both counted from the centre line outward: balls
// held together sit side by side in that order and never pass through each other. Ties go
// to the ball thrown earliest, then by hand and place in the term.
void ThrowSchedule::orderHeldBalls() {
    const auto releaseReach = [](const SiteSwapToss& toss) {
        return ThrowGeometry::releasePosition(toss.value, toss.rCount).x;
    };
    const auto catchReach = [](const SiteSwapToss& toss) {
        return ThrowGeometry::catchPosition(toss.value, toss.rCount).x;
    };
    for (std::vector<int32_t>& list : out_) {
        std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) {
            return releaseReach(toss(a).toss) < releaseReach(toss(b).toss);
        });
        for (std::size_t k = 0; k < list.size(); ++k) {
            tosses_[static_cast<std::size_t>(list[k])].index = static_cast<int32_t>(k);
        }
    }
    for (std::vector<int32_t>& list : in_) {
        std::stable_sort(list.begin(), list.end(), [&](int32_t a, int32_t b) {
            const Toss& ta = toss(a);
            const Toss& tb = toss(b);
            const float ra = catchReach(ta.toss);
            const float rb = catchReach(tb.toss);
            if (ra != rb) {
                return ra < rb;
            }
            if (ta.toss.value != tb.toss.value) {
                return ta.toss.value > tb.toss.value;
            }
            // The left hand's first, as a pair is written.
            if (ta.slot != tb.slot) {
                return ta.slot > tb.slot;
            }
            // Balls of one multiplex that change hands land in the reverse order, so that
            // the outermost at the throw, crossing over, stays clear of the others.
            const bool crosses = slots_ == 2 ? ta.landSlot != ta.slot : ta.toss.value % 2 != 0;
            return crosses ? ta.index > tb.index : ta.index < tb.index;
        });
        for (std::size_t k = 0; k < list.size(); ++k) {
            tosses_[static_cast<std::size_t>(list[k])].landIndex = static_cast<int32_t>(k);
        }
    }
}

Result<int32_t> ThrowSchedule::period() const {
    // Each ball goes round one cycle of tosses; the pattern repeats when every cycle has.
    int64_t period = 1;
    std::vector<bool> seen(tosses_.size(), false);
    for (std::size_t first = 0; first < tosses_.size(); ++first) {
        if (seen[first]) {
            continue;
        }
        int64_t orbitBeats = 0;
        std::size_t at = first;
        do {
            seen[at] = true;
            const Toss& t = tosses_[at];
            orbitBeats += t.toss.value;
            at = static_cast<std::size_t>(outAt(t.landBeat, t.landSlot)[t.landIndex]);
        } while (at != first);
        // By hand a ball is home when it is back at its toss; by beat, maybe in the other
        // hand.
        period = lcm(period, slots_ == 2 ? orbitBeats : homeAfter(orbitBeats));
        if (period > SiteSwapLimits::kMaxPeriod) {
            return periodTooLong();
        }
    }
    // The layout runs one period past the last ball's entry, which comes within one
    // throw's height of the start.
    int32_t highest = 0;
    for (const Toss& t : tosses_) {
        highest = std::max(highest, t.toss.value);
    }
    const int64_t passes = beats_ / writtenBeats_;
    const int64_t laidOut = (period + highest + writtenBeats_) / writtenBeats_ *
                            static_cast<int64_t>(tosses_.size()) / passes;
    const int64_t most =
        SiteSwapLimits::maxThrowsLaidOut(static_cast<int64_t>(tosses_.size()), beats_);
    if (laidOut > most) {
        return Refusal{"the pattern needs about " + std::to_string(laidOut) +
                       " throws laid out, more than " + std::to_string(most)};
    }
    return static_cast<int32_t>(period);
}
