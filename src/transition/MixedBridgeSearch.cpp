#include "transition/MixedBridgeSearch.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "notation/SiteSwap.h"
#include "transition/FrontierRow.h"

namespace {

struct CycleToss {
    int32_t value = 0;
    int32_t toHand = 0;
};

// The tosses of every beat of a pattern's full cycle: the written beats, twice over when a
// pass leaves single throws to the other hands. Hands are resolved as tossesOnBeat does,
// walking the schedule once rather than once a beat.
std::vector<std::vector<CycleToss>> cycleOf(const SiteSwap& p) {
    const int32_t beats = p.beats();
    bool swaps = false;
    for (const SiteSwapThrow& t : p.throws()) {
        swaps = swaps || (beats % 2 == 1 && t.hand < 0);
    }
    std::vector<std::vector<CycleToss>> cycle(static_cast<std::size_t>(swaps ? 2 * beats : beats));
    for (int32_t pass = 0; pass < (swaps ? 2 : 1); ++pass) {
        for (const SiteSwapThrow& t : p.throws()) {
            const int32_t beat = t.beat + pass * beats;
            const int32_t hand = t.hand >= 0 ? t.hand : beat % 2;
            for (const SiteSwapToss& toss : t.tosses) {
                if (toss.value > 0) {
                    const int32_t to = (hand + toss.value + (toss.crossing ? 1 : 0)) % 2;
                    cycle[static_cast<std::size_t>(beat)].push_back({toss.value, to});
                }
            }
        }
    }
    return cycle;
}

int32_t highestOf(const std::vector<std::vector<CycleToss>>& cycle) {
    int32_t high = 0;
    for (const auto& beat : cycle) {
        for (const CycleToss& toss : beat) {
            high = std::max(high, toss.value);
        }
    }
    return high;
}

std::size_t slot(int32_t beat, int32_t hand) {
    return static_cast<std::size_t>(2 * beat + hand);
}

// The balls in the air on beat `beat` of the cycle, by landing beat (0 is this one) and
// hand, for `high` beats ahead.
MixedBridgeSearch::Slots stateAt(const std::vector<std::vector<CycleToss>>& cycle, int32_t beat,
                                 int32_t high) {
    MixedBridgeSearch::Slots slots(slot(high, 0), 0);
    const auto n = static_cast<int64_t>(cycle.size());
    for (int32_t j = 1; j <= high; ++j) {
        const int64_t thrownAt = ((int64_t{beat} - j) % n + n) % n;
        for (const CycleToss& toss : cycle[static_cast<std::size_t>(thrownAt)]) {
            if (toss.value >= j) {
                ++slots[slot(toss.value - j, toss.toHand)];
            }
        }
    }
    return slots;
}

// A hash of a state that follows it from beat to beat without reading it whole: each slot's
// count times a power of an odd number, so that passing a beat (the slots shift by two) is a
// subtraction and a multiplication by the inverse of the number's square.
class RollingHash {
  public:
    explicit RollingHash(const MixedBridgeSearch::Slots& slots) {
        uint64_t power = 1;
        for (const int32_t n : slots) {
            powers_.push_back(power);
            hash_ += static_cast<uint64_t>(n) * power;
            power *= kBase;
        }
        // Newton's iteration doubles the bits of the inverse modulo 2^64 each time.
        const uint64_t square = kBase * kBase;
        inverseSquare_ = square;
        for (int i = 0; i < 6; ++i) {
            inverseSquare_ *= 2 - square * inverseSquare_;
        }
    }

    uint64_t value() const { return hash_; }
    // The first two slots, `first` and `second`, leave.
    void shift(int32_t first, int32_t second) {
        hash_ = (hash_ - static_cast<uint64_t>(first) - static_cast<uint64_t>(second) * kBase) *
                inverseSquare_;
    }
    // One more ball in slot i.
    void add(std::size_t i) { hash_ += powers_[i]; }

  private:
    static constexpr uint64_t kBase = 0x9e3779b97f4a7c15u;
    std::vector<uint64_t> powers_;
    uint64_t hash_ = 0;
    uint64_t inverseSquare_ = 0;
};

int32_t sumOf(const MixedBridgeSearch::Slots& slots) {
    int32_t sum = 0;
    for (const int32_t n : slots) {
        sum += n;
    }
    return sum;
}

}  // namespace

Result<MixedBridgeSearch> MixedBridgeSearch::prepare(const SiteSwap& from, int32_t fromBeat,
                                                     const SiteSwap& to) {
    const auto cycleFrom = cycleOf(from);
    const auto cycleTo = cycleOf(to);
    if (cycleFrom.empty() || cycleTo.empty()) {
        return Refusal{"a pattern without beats has no state"};
    }
    MixedBridgeSearch search;
    search.high_ = std::max(highestOf(cycleFrom), highestOf(cycleTo));
    if (search.high_ > BridgeLimits::kMaxThrow) {
        return Refusal{"bridges are searched for throws up to " +
                       std::to_string(BridgeLimits::kMaxThrow) + "; these throw " +
                       std::to_string(search.high_)};
    }
    search.fromBeat_ = fromBeat;
    search.start_ = stateAt(cycleFrom, fromBeat, search.high_);
    // Each state of B once, at its earliest beat; B's next state is its state shifted a beat
    // with the beat's throws added.
    std::unordered_multimap<uint64_t, int32_t> seen;
    seen.reserve(cycleTo.size());
    search.targets_.reserve(cycleTo.size());
    search.targetOfBeat_.reserve(cycleTo.size());
    Slots state = stateAt(cycleTo, 0, search.high_);
    RollingHash hash(state);
    for (std::size_t beat = 0; beat < cycleTo.size(); ++beat) {
        const uint64_t key = hash.value();
        const auto [first, last] = seen.equal_range(key);
        const auto same = std::find_if(first, last, [&](const auto& entry) {
            return search.targets_[static_cast<std::size_t>(entry.second)].slots == state;
        });
        if (same != last) {
            search.targetOfBeat_.push_back(same->second);
        } else {
            const auto index = static_cast<int32_t>(search.targets_.size());
            seen.emplace(key, index);
            search.targets_.push_back({state, static_cast<int32_t>(beat)});
            search.targetOfBeat_.push_back(index);
        }
        hash.shift(state[0], state[1]);
        std::rotate(state.begin(), state.begin() + 2, state.end());
        state[state.size() - 2] = state[state.size() - 1] = 0;
        for (const CycleToss& toss : cycleTo[beat]) {
            ++state[slot(toss.value - 1, toss.toHand)];
            hash.add(slot(toss.value - 1, toss.toHand));
        }
    }
    const int32_t ballsA = sumOf(search.start_);
    const int32_t ballsB = sumOf(search.targets_.front().slots);
    search.ballsTo_ = ballsB;
    search.entering_ = ballsB > ballsA;
    search.extra_ = search.entering_ ? ballsB - ballsA : ballsA - ballsB;
    return search;
}

bool MixedBridgeSearch::landsWhereWanted(int32_t length, const Slots& target) const {
    for (int32_t d = 0; d < high_ - length; ++d) {
        for (int32_t hand = 0; hand < 2; ++hand) {
            if (start_[slot(length + d, hand)] > target[slot(d, hand)]) {
                return false;
            }
        }
    }
    return true;
}

int32_t MixedBridgeSearch::spare(int32_t holes, int32_t balls, int32_t entries, int32_t drops,
                                 int32_t beatsLeft, int32_t shortfall) {
    // A ball landing inside the bridge can always be thrown on, if need be to its last beat
    // and from there into any place of B: only the count matters. Each hand takes at most
    // one new ball a beat.
    if (holes != balls + entries - drops || entries > 2 * beatsLeft) {
        return -1;
    }
    if (drops == 0) {
        return 0;
    }
    const int32_t possible = 2 * beatsLeft - shortfall;
    return possible >= drops ? possible - drops : -1;
}

namespace {

// A drop takes a ball landing in a hand, one a hand a beat: where the state lands one, or one
// thrown there from an earlier beat (the balls on hand and those landing beside a hand's
// first). Carried forward greedily, the hand-beats left without a drop are the most by which
// the hand-beats where nothing lands, up to some beat, outnumber the balls that could be
// carried to them. This gives that count up to each beat, counted from the bridge's start
// (beats past the end of `slots` empty); counted from a later beat `from` instead, with the
// beats before it empty and `pending` balls on hand, it is this less (2 from + pending).
std::vector<int32_t> lackingUpTo(const MixedBridgeSearch::Slots& slots, int32_t length) {
    std::vector<int32_t> each;
    each.reserve(static_cast<std::size_t>(length));
    int32_t lacking = 0;
    for (int32_t x = 0; x < length; ++x) {
        int32_t spareBalls = 0;
        for (int32_t hand = 0; hand < 2; ++hand) {
            const int32_t here = slot(x, hand) < slots.size() ? slots[slot(x, hand)] : 0;
            lacking += here == 0 ? 1 : 0;
            spareBalls += std::max(0, here - 1);
        }
        each.push_back(lacking);
        lacking -= spareBalls;
    }
    return each;
}

}  // namespace

// One length and one state of B: walks the bridges in order, each step checked by spare(), and
// collects them until there are enough. What spare() asks is kept up to date throw by throw.
class MixedBridgeSearch::Walk {
  public:
    Walk(const MixedBridgeSearch& search, int32_t length, const Target& target, int32_t want,
         std::vector<Bridge>& out)
        : s_(search), length_(length), target_(target), want_(want), out_(out) {
        occupied_.assign(slot(length + s_.high_ + 1, 0), 0);
        std::copy(s_.start_.begin(), s_.start_.end(), occupied_.begin());
        (s_.entering_ ? entries_ : drops_) = s_.extra_;
        for (int32_t x = 0; x < length; ++x) {
            inside_ += occupied_[slot(x, 0)] + occupied_[slot(x, 1)];
        }
        after_ = sumOf(s_.start_) - inside_;
        if (drops_ > 0) {
            // Past the beats the balls in the air can reach, nothing lands: two more hand-beats
            // lacking a ball each beat.
            lacking_.assign(lackingUpTo(occupied_, length), 2);
        }
    }

    // True once `want` bridges are collected.
    bool run() { return beat(0); }

  private:
    // Once the throws of beat x are settled, with `pending` balls of it still to throw. The
    // balls landing after the bridge are where B wants them all along: the walk checks each
    // throw landing there.
    int32_t spareAfter(int32_t x, int32_t pending) const {
        const int32_t from = x + 1;
        const int32_t shortfall =
            drops_ > 0 ? std::max(0, lacking_.maxFromStart() - 2 * from - pending) : 0;
        return spare(s_.ballsTo_ - after_, pending + inside_, entries_, drops_, length_ - from,
                     shortfall);
    }

    // The balls landing on beat x are taken up by its throws and drops (sign 1) or given back
    // (-1); the count of hand-beats lacking a ball follows while drops are to come.
    void takeUp(int32_t x, const std::array<int32_t, 2>& lands, int32_t sign, bool counted) {
        for (int32_t hand = 0; hand < 2; ++hand) {
            const int32_t here = lands[static_cast<std::size_t>(hand)];
            occupied_[slot(x, hand)] = sign > 0 ? 0 : here;
            inside_ -= sign * here;
            if (counted && here > 0) {
                lacking_.addFrom(x, sign);
                if (here > 1) {
                    lacking_.addFrom(x + 1, sign * (here - 1));
                }
            }
        }
    }

    // A throw landing on beat `lands` in `hand` (already counted in occupied_), made (+1) or
    // taken back (-1): one more hand-beat with a ball of its own where it is the first there,
    // one more ball to carry on after it where it joins others.
    void countThrow(int32_t lands, int32_t hand, int32_t sign) {
        if (lands < length_) {
            lacking_.addFrom(static_cast<int32_t>(cutOf(lands, hand)), -sign);
        }
    }

    // Where the count of hand-beats lacking a ball changes by the throw; nowhere when it
    // lands after the bridge.
    std::size_t cutOf(int32_t lands, int32_t hand) const {
        if (lands >= length_) {
            return FrontierRow::kNone;
        }
        const bool first = occupied_[slot(lands, hand)] == 1;
        return static_cast<std::size_t>(lands + (first ? 0 : 1));
    }

    // A throw of beat x, with `pending` balls of it (this one among them) still to throw,
    // keeps a drop for every hand-beat still needing one exactly when its count changes no
    // later than the first beat where the hand-beats lacking a ball already use up all the
    // drops to spare.
    std::size_t lastCut(int32_t pending) const {
        return lacking_.firstAtLeast(2 * length_ - drops_ + pending);
    }

    bool beat(int32_t x) {
        if (x == length_) {
            emit();
            return static_cast<int32_t>(out_.size()) >= want_;
        }
        const std::array<int32_t, 2> lands{occupied_[slot(x, 0)], occupied_[slot(x, 1)]};
        const bool counted = drops_ > 0;
        // Throws of beat x land up to `high` beats later; the count changes no further.
        const int32_t frontier = lacking_.frontier();
        const int32_t start = lacking_.start();
        if (counted) {
            lacking_.moveFrontier(std::min(length_ - 1, x + s_.high_));
        }
        takeUp(x, lands, 1, counted);
        if (counted) {
            lacking_.setStart(x + 1);
        }
        // Drops early, entries late: most drops first, fewest entries first, the right hand
        // before the left.
        static constexpr std::array<std::array<int32_t, 2>, 4> kDrops{
            {{1, 1}, {1, 0}, {0, 1}, {0, 0}}};
        static constexpr std::array<std::array<int32_t, 2>, 4> kEntries{
            {{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
        for (const auto& change : s_.entering_ ? kEntries : kDrops) {
            const int32_t changes = change[0] + change[1];
            // A new ball may join the balls a hand catches; a drop needs a ball landing.
            const bool allowed = s_.entering_
                                     ? changes <= entries_
                                     : changes <= drops_ && (change[0] == 0 || lands[0] > 0) &&
                                           (change[1] == 0 || lands[1] > 0);
            if (!allowed) {
                continue;
            }
            const int32_t sign = s_.entering_ ? 1 : -1;
            const std::array<int32_t, 2> left{lands[0] + sign * change[0],
                                              lands[1] + sign * change[1]};
            (s_.entering_ ? entries_ : drops_) -= changes;
            if (spareAfter(x, left[0] + left[1]) >= 0) {
                BridgeBeat made;
                made.tosses.reserve(static_cast<std::size_t>(left[0] + left[1]));
                for (int32_t hand = 0; hand < 2; ++hand) {
                    if (change[static_cast<std::size_t>(hand)] != 0) {
                        (s_.entering_ ? made.enter : made.drop).push_back(hand);
                    }
                }
                beats_.push_back(std::move(made));
                if (toss(x, 0, left, 0)) {
                    return true;
                }
                beats_.pop_back();
            }
            (s_.entering_ ? entries_ : drops_) += changes;
        }
        takeUp(x, lands, -1, counted);
        if (counted) {
            lacking_.moveFrontier(frontier);
            lacking_.setStart(start);
        }
        return false;
    }

    // The throws of beat x in order of preference: landing after the bridge, lowest first,
    // then landing inside it, highest first; each to the right hand, then the left.
    int32_t firstAfter(int32_t x) const { return std::max(1, length_ - x); }
    int32_t after(int32_t x) const { return std::max(0, s_.high_ - firstAfter(x) + 1); }
    int32_t choices(int32_t x) const {
        return 2 * (after(x) + std::min(s_.high_, firstAfter(x) - 1));
    }
    std::pair<int32_t, int32_t> choice(int32_t x, int32_t c) const {
        const int32_t k = c / 2;
        const int32_t highestInside = std::min(s_.high_, firstAfter(x) - 1);
        return {k < after(x) ? firstAfter(x) + k : highestInside - (k - after(x)), c % 2};
    }

    // While drops are to come and some beat is tight, no throw landing after it or after the
    // bridge keeps a drop for every hand-beat: the first choice that may.
    int32_t firstFitting(int32_t x, std::size_t latest) const {
        if (drops_ == 0 || latest == FrontierRow::kNone) {
            return 0;
        }
        const int32_t highestInside = std::min(s_.high_, firstAfter(x) - 1);
        const int32_t highestFitting = static_cast<int32_t>(latest) - x;
        return 2 * (after(x) + std::max(0, highestInside - highestFitting));
    }

    // The places of B still free after the bridge from choice c of the last beat on, where
    // the choices are B's places in order.
    int32_t roomFrom(int32_t c) const {
        int32_t room = 0;
        for (auto i = static_cast<std::size_t>(c); i < target_.slots.size(); ++i) {
            room += target_.slots[i] - occupied_[slot(length_, 0) + i];
        }
        return room;
    }

    // The next ball of `hand` on beat x; a hand's balls are chosen in non-decreasing order
    // of preference, so each set of throws comes once.
    bool toss(int32_t x, int32_t hand, std::array<int32_t, 2> left, int32_t first) {
        while (hand < 2 && left[static_cast<std::size_t>(hand)] == 0) {
            ++hand;
            first = 0;
        }
        if (hand == 2) {
            return beat(x + 1);
        }
        --left[static_cast<std::size_t>(hand)];
        const std::size_t latest = drops_ > 0 ? lastCut(left[0] + left[1] + 1) : 0;
        for (int32_t c = std::max(first, firstFitting(x, latest)); c < choices(x); ++c) {
            const auto [value, toHand] = choice(x, c);
            const int32_t lands = x + value;
            int32_t& place = occupied_[slot(lands, toHand)];
            ++place;
            // A throw keeps the other counts of spare() as they were: it only has to find room
            // after the bridge, and may leave a hand-beat without a ball to drop.
            bool fits = lands < length_ || place <= target_.slots[slot(lands - length_, toHand)];
            // On the last beat every ball lands after the bridge, the hand's next ones no lower
            // than this one: the walk stops where they would find no room (when it goes on
            // for more bridges than the first).
            if (fits && x == length_ - 1) {
                fits = roomFrom(c) >= left[static_cast<std::size_t>(hand)];
            }
            const bool counted = fits && drops_ > 0;
            if (counted) {
                fits = cutOf(lands, toHand) <= latest;
                if (fits) {
                    countThrow(lands, toHand, 1);
                }
            }
            if (fits) {
                int32_t& landed = lands < length_ ? inside_ : after_;
                ++landed;
                beats_.back().tosses.push_back({hand, value, toHand});
                if (toss(x, hand, left, c)) {
                    return true;
                }
                beats_.back().tosses.pop_back();
                --landed;
            }
            if (counted && fits) {
                countThrow(lands, toHand, -1);
            }
            --place;
        }
        return false;
    }

    void emit() {
        Bridge bridge;
        bridge.fromBeat = s_.fromBeat_;
        bridge.toBeat = target_.beat;
        bridge.mixed = true;
        // The last bridge wanted ends the walk, which then needs its beats no more.
        if (static_cast<int32_t>(out_.size()) + 1 >= want_) {
            bridge.beats = std::move(beats_);
        } else {
            bridge.beats = beats_;
        }
        for (std::size_t i = 0; i < bridge.beats.size(); ++i) {
            int32_t high = 0;
            for (const BridgeToss& toss : bridge.beats[i].tosses) {
                high = std::max(high, toss.value);
            }
            bridge.throws.push_back(high);
            const auto at = static_cast<int32_t>(i);
            bridge.enter.insert(bridge.enter.end(), bridge.beats[i].enter.size(), at);
            bridge.drop.insert(bridge.drop.end(), bridge.beats[i].drop.size(), at);
        }
        out_.push_back(std::move(bridge));
    }

    const MixedBridgeSearch& s_;
    int32_t length_;
    const Target& target_;
    int32_t want_;
    std::vector<Bridge>& out_;
    Slots occupied_;
    int32_t entries_ = 0;
    int32_t drops_ = 0;
    int32_t inside_ = 0;  // balls in occupied_ landing inside the bridge
    int32_t after_ = 0;   // and after it
    // While drops are to come, for each beat of the bridge the hand-beats up to it lacking a
    // ball of their own less the balls that could be carried to them (lackingUpTo).
    FrontierRow lacking_;
    std::vector<BridgeBeat> beats_;
};

std::vector<Bridge> MixedBridgeSearch::find(int32_t count) const {
    std::vector<Bridge> found;
    // As for one throw a beat: any state reaches any other within twice the highest throw,
    // and each entry or drop asks for a beat more at most.
    const int32_t longest = 2 * high_ + extra_ + 4;
    const int32_t entries = entering_ ? extra_ : 0;
    const int32_t drops = entering_ ? 0 : extra_;
    // What spare() asks of A's state alone grows with the length.
    const std::vector<int32_t> lacking = lackingUpTo(start_, longest);
    const int32_t ballsFrom = sumOf(start_);
    int32_t inside = 0;
    int32_t shortfall = 0;
    for (int32_t length = 0; length <= longest; ++length) {
        if (length > 0 && slot(length - 1, 1) < start_.size()) {
            inside += start_[slot(length - 1, 0)] + start_[slot(length - 1, 1)];
        }
        if (length > 0) {
            shortfall = std::max(shortfall, lacking[static_cast<std::size_t>(length - 1)]);
        }
        if (spare(ballsTo_ - (ballsFrom - inside), inside, entries, drops, length, shortfall) < 0) {
            continue;
        }
        for (const Target& target : targets_) {
            if (landsWhereWanted(length, target.slots) &&
                Walk(*this, length, target, count, found).run()) {
                return found;
            }
        }
    }
    return found;
}

Result<> MixedBridgeSearch::replay(const Bridge& bridge) const {
    if (bridge.fromBeat != fromBeat_) {
        return Refusal{"the bridge leaves the first pattern on another beat"};
    }
    if (bridge.toBeat < 0 || bridge.toBeat >= static_cast<int32_t>(targetOfBeat_.size())) {
        return Refusal{"toBeat is not a beat of the second pattern's cycle"};
    }
    if (bridge.beats.size() != bridge.throws.size()) {
        return Refusal{"the bridge has not one beat for each throw"};
    }
    const int32_t length = bridge.length();
    Slots occupied(slot(length + high_ + 1, 0), 0);
    std::copy(start_.begin(), start_.end(), occupied.begin());
    int32_t entries = 0;
    int32_t drops = 0;
    std::vector<int32_t> enter;
    std::vector<int32_t> drop;
    for (int32_t x = 0; x < length; ++x) {
        const BridgeBeat& made = bridge.beats[static_cast<std::size_t>(x)];
        const std::string where = "beat " + std::to_string(x) + ": ";
        const std::array<int32_t, 2> balls{occupied[slot(x, 0)], occupied[slot(x, 1)]};
        std::array<int32_t, 2> entered{};
        std::array<int32_t, 2> dropped{};
        for (const int32_t hand : made.enter) {
            if (hand < 0 || hand > 1 || entered[static_cast<std::size_t>(hand)]++ > 0) {
                return Refusal{where + "two new balls enter one hand"};
            }
            enter.push_back(x);
        }
        for (const int32_t hand : made.drop) {
            if (hand < 0 || hand > 1 || balls[static_cast<std::size_t>(hand)] == 0 ||
                dropped[static_cast<std::size_t>(hand)]++ > 0) {
                return Refusal{where + "a ball is dropped where none lands"};
            }
            drop.push_back(x);
        }
        std::array<int32_t, 2> throwing{};
        for (std::size_t hand = 0; hand < 2; ++hand) {
            throwing[hand] = balls[hand] + entered[hand] - dropped[hand];
        }
        entries += static_cast<int32_t>(made.enter.size());
        drops += static_cast<int32_t>(made.drop.size());
        int32_t high = 0;
        for (const BridgeToss& toss : made.tosses) {
            if (toss.hand < 0 || toss.hand > 1 || toss.toHand < 0 || toss.toHand > 1 ||
                toss.value < 1 || toss.value > high_) {
                return Refusal{where + "a throw is out of range"};
            }
            --throwing[static_cast<std::size_t>(toss.hand)];
            ++occupied[slot(x + toss.value, toss.toHand)];
            high = std::max(high, toss.value);
        }
        if (throwing[0] != 0 || throwing[1] != 0) {
            return Refusal{where + "a hand does not throw the balls it holds"};
        }
        if (high != bridge.throws[static_cast<std::size_t>(x)]) {
            return Refusal{where + "throws does not give the beat's highest throw"};
        }
    }
    if ((entering_ ? entries : drops) != extra_ || (entering_ ? drops : entries) != 0 ||
        enter != bridge.enter || drop != bridge.drop) {
        return Refusal{"the entries or drops do not match the ball counts"};
    }
    const Slots& target =
        targets_[static_cast<std::size_t>(targetOfBeat_[static_cast<std::size_t>(bridge.toBeat)])]
            .slots;
    for (int32_t d = 0; d < high_; ++d) {
        for (int32_t hand = 0; hand < 2; ++hand) {
            if (occupied[slot(length + d, hand)] != target[slot(d, hand)]) {
                return Refusal{"the bridge does not end in the second pattern's state"};
            }
        }
    }
    return {};
}
