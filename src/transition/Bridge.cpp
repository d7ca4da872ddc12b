// [SECTION] The bridge as text: classic digits, or the mixed notation
// [SECTION] One beat of a classic bridge, and the count that decides a length (BridgeBeats)
// [SECTION] The classic search: lengths, the tie rule, several bridges (Search)
// [SECTION] Entry points: findBridge, findBridges, isValidBridge; other notations go to
//           MixedBridgeSearch
#include "transition/Bridge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <unordered_set>
#include <utility>

#include "notation/SiteSwap.h"
#include "transition/MixedBridgeSearch.h"

int32_t Bridge::highestThrow() const {
    int32_t high = 0;
    for (const int32_t v : throws) {
        high = std::max(high, v);
    }
    return high;
}

namespace {

// A throw as a letter string writes it: digits, letters from 'a' (10) on, and braces for
// the values whose letters are marks or the crossing.
std::string valueText(int32_t value) {
    if (value < 10) {
        return std::to_string(value);
    }
    const char letter = static_cast<char>('a' + value - 10);
    if (letter == 'q' || letter == 'r' || letter == 'x' || letter > 'z') {
        return "{" + std::to_string(value) + "}";
    }
    return std::string(1, letter);
}

// One hand's throws on one beat: a single toss, a multiplex, or 0.
std::string handText(const BridgeBeat& beat, int32_t hand) {
    std::string text;
    int32_t count = 0;
    for (const BridgeToss& toss : beat.tosses) {
        if (toss.hand == hand) {
            text += valueText(toss.value);
            // Odd values change hands; 'x' turns that round.
            text += toss.toHand == (hand + toss.value) % 2 ? "" : "x";
            ++count;
        }
    }
    return count == 0 ? "0" : count == 1 ? text : "[" + text + "]";
}

bool throwsWith(const BridgeBeat& beat, int32_t hand) {
    return std::any_of(beat.tosses.begin(), beat.tosses.end(),
                       [hand](const BridgeToss& t) { return t.hand == hand; });
}

// The mixed notation: a pair where both hands throw (taking the next beat too when nothing
// is thrown then), a single throw or multiplex where one does, 0 where none does. A single
// throw is marked 'R' or 'L' where the alternation would give it the other hand; once one
// is marked, the first is too, so that no throw takes its hand from round the end.
std::string mixedText(const std::vector<BridgeBeat>& beats) {
    std::vector<std::string> units;
    int32_t firstSingle = -1;  // unit
    int32_t firstSingleBeat = 0;
    bool marked = false;
    int32_t anchorHand = 0;
    int32_t anchorBeat = 0;
    for (std::size_t i = 0; i < beats.size();) {
        const auto beat = static_cast<int32_t>(i);
        const bool right = throwsWith(beats[i], 0);
        const bool left = throwsWith(beats[i], 1);
        if (right && left) {
            const bool restFollows = i + 1 < beats.size() && beats[i + 1].tosses.empty();
            units.push_back("(" + handText(beats[i], 1) + "," + handText(beats[i], 0) + ")" +
                            (restFollows ? "" : "!"));
            i += restFollows ? 2 : 1;
            continue;
        }
        const int32_t hand = left ? 1 : 0;
        std::string text = handText(beats[i], hand);
        if (firstSingle < 0) {
            firstSingle = static_cast<int32_t>(units.size());
            firstSingleBeat = beat;
        }
        if ((right || left) && (anchorHand + beat - anchorBeat) % 2 != hand) {
            text = (hand == 0 ? "R" : "L") + text;
            anchorHand = hand;
            anchorBeat = beat;
            marked = true;
        }
        units.push_back(text);
        ++i;
    }
    if (marked) {
        auto& first = units[static_cast<std::size_t>(firstSingle)];
        if (first[0] != 'R' && first[0] != 'L') {
            // It keeps the hand of its beat, as the alternation gave it.
            first = (firstSingleBeat % 2 == 0 ? "R" : "L") + first;
        }
    }
    std::string text;
    for (const std::string& unit : units) {
        text += unit;
    }
    return text;
}

}  // namespace

std::string Bridge::notation() const {
    if (mixed) {
        return mixedText(beats);
    }
    const bool commas = highestThrow() > 9;
    std::string text;
    for (std::size_t i = 0; i < throws.size(); ++i) {
        if (commas && i > 0) {
            text += ',';
        }
        text += std::to_string(throws[i]);
    }
    if (commas && throws.size() == 1) {
        text += ',';  // a lone comma marks a single throw of several digits
    }
    return text;
}

namespace {

int32_t highestOf(const std::vector<int32_t>& values) {
    int32_t high = 0;
    for (const int32_t v : values) {
        high = std::max(high, v);
    }
    return high;
}

int64_t sumOf(const std::vector<int32_t>& values) {
    int64_t sum = 0;
    for (const int32_t v : values) {
        sum += v;
    }
    return sum;
}

int32_t wrap(int64_t beat, std::size_t n) {
    const auto size = static_cast<int64_t>(n);
    return static_cast<int32_t>(((beat % size) + size) % size);
}

// The outcome of one beat of a bridge: the state after it, the entries or drops made so
// far, and whether the beat was allowed at all.
struct Step {
    uint64_t mask = 0;
    int32_t used = 0;  // entries or drops made so far
    bool ok = false;
};

// States are 64-bit masks, bit d for a ball landing d beats ahead: a throw must fit.
static_assert(BridgeLimits::kMaxThrow < 64, "a state mask holds throws up to 63");

// Whether a ball of `mask` lands `beat` beats ahead; nothing lands past the mask's bits.
bool landsAt(uint64_t mask, int32_t beat) {
    return beat < 64 && ((mask >> beat) & 1u) != 0;
}

// The state after one beat: a landing ball is thrown `value` high or dropped (value 0);
// on an empty beat nothing is thrown (value 0) or a new ball enters with `value`.
Step step(uint64_t mask, int32_t used, int32_t value, bool extraAllowed, bool entries) {
    Step next;
    const bool lands = (mask & 1u) != 0;
    const uint64_t shifted = mask >> 1;
    if (value == 0) {
        if (lands) {
            if (!extraAllowed || entries) {
                return next;
            }
            next = {shifted, used + 1, true};
        } else {
            next = {shifted, used, true};
        }
        return next;
    }
    if (value > 63) {
        return next;
    }
    const uint64_t bit = uint64_t{1} << (value - 1);
    if ((shifted & bit) != 0) {
        return next;
    }
    if (lands) {
        next = {shifted | bit, used, true};
    } else if (extraAllowed && entries) {
        next = {shifted | bit, used + 1, true};
    }
    return next;
}

// A state of B a bridge may end in, and the loop beat of B whose throw follows it.
struct Target {
    uint64_t mask;
    int32_t beat;
};

// The longest bridge looked for is 2 high + extra + 4 beats (see Search::run).
constexpr int32_t kMaxLength = 3 * BridgeLimits::kMaxThrow + 4;

// The beats of a bridge of `beats` beats from the state `mask` with throws up to `high`
// and `extra` entries (or drops) to make; reaches() says whether it can end in a target.
//
// Seen whole, a bridge pairs the beats that throw with the places its throws land on, in
// time order. The beats that throw are those where a ball of the state lands (and is not
// dropped), those where a new ball enters, and relays: beats where nothing of the state
// lands but an earlier throw of the bridge does. The places are the relays and the holes,
// the places of the target that no ball of the state fills. Paired in order, every throw
// stays within `high` when for every beat x the throws made up to x are no more than the
// places up to x + high; relays count on both sides up to x and only add places after it,
// so the best is to let every beat on which nothing lands take one. New balls are best
// entered as late as possible and balls dropped as early as possible: either way fewer
// throws wait for places.
class BridgeBeats {
  public:
    BridgeBeats(uint64_t mask, int32_t beats, int32_t high, int32_t extra, bool entries)
        : mask_(mask), beats_(beats), high_(high), extra_(extra), entries_(entries) {
        const uint64_t landing = beats >= 64 ? mask : mask & ((uint64_t{1} << beats) - 1);
        balls_ = std::popcount(landing);
        std::array<bool, kMaxLength> throws{};
        std::array<bool, kMaxLength> relay{};
        for (int32_t x = 0, drops = entries ? 0 : extra; x < beats; ++x) {
            const auto i = static_cast<std::size_t>(x);
            if (!landsAt(landing, x)) {
                relay[i] = true;
            } else if (drops > 0) {
                --drops;
            } else {
                throws[i] = true;
            }
        }
        for (int32_t x = beats - 1, left = entries ? extra : 0; left > 0; --x) {
            if (x < 0) {
                possible_ = false;  // fewer beats on which nothing lands than balls to enter
                return;
            }
            if (relay[static_cast<std::size_t>(x)]) {
                relay[static_cast<std::size_t>(x)] = false;
                throws[static_cast<std::size_t>(x)] = true;
                --left;
            }
        }
        for (int32_t x = 0, thrown = 0, relays = 0; x < beats; ++x) {
            const auto i = static_cast<std::size_t>(x);
            thrownUpTo_[i] = thrown += throws[i] ? 1 : 0;
            relaysUpTo_[i] = relays += relay[i] ? 1 : 0;
        }
        relays_ = beats > 0 ? relaysUpTo_[static_cast<std::size_t>(beats - 1)] : 0;
        // Windows that end inside the bridge hold no place of the target.
        for (int32_t x = 0; x + high < beats; ++x) {
            const auto i = static_cast<std::size_t>(x);
            if (thrownUpTo_[i] > relaysUpTo_[i + static_cast<std::size_t>(high)] - relaysUpTo_[i]) {
                possible_ = false;
                return;
            }
        }
    }

    bool reaches(uint64_t target) const {
        if (!possible_) {
            return false;
        }
        const uint64_t late = beats_ >= 64 ? 0 : mask_ >> beats_;
        if ((late & ~target) != 0) {
            return false;
        }
        const uint64_t holes = target & ~late;
        if (std::popcount(holes) != (entries_ ? balls_ + extra_ : balls_ - extra_)) {
            return false;
        }
        for (int32_t x = std::max(0, beats_ - high_); x < beats_; ++x) {
            const auto i = static_cast<std::size_t>(x);
            const int32_t reach = x + high_ - beats_ + 1;  // places of the target in reach
            const uint64_t near = reach >= 64 ? holes : holes & ((uint64_t{1} << reach) - 1);
            if (thrownUpTo_[i] > relays_ - relaysUpTo_[i] + std::popcount(near)) {
                return false;
            }
        }
        return true;
    }

  private:
    uint64_t mask_;
    int32_t beats_;
    int32_t high_;
    int32_t extra_;
    bool entries_;
    int32_t balls_ = 0;   // of the state, landing within the bridge
    int32_t relays_ = 0;  // in the whole bridge
    bool possible_ = true;
    std::array<int32_t, kMaxLength> thrownUpTo_{};  // beats in [0, x] that throw
    std::array<int32_t, kMaxLength> relaysUpTo_{};  // relays in [0, x]
};

class Search {
  public:
    Search(const BridgeQuery& q, int32_t high, int32_t extra, bool entries)
        : q_(q), high_(high), extra_(extra), entries_(entries) {
        // Each state once, at its earliest beat (of each parity when the hands count).
        std::unordered_set<uint64_t> seen;
        uint64_t mask = stateAtBeat(q.to, 0);
        for (std::size_t beat = 0; beat < q.to.size(); ++beat) {
            const uint64_t parity = evenTo() ? (beat % 2) : 0;
            if (seen.insert((mask << 1) | parity).second) {
                targets_.push_back({mask, static_cast<int32_t>(beat)});
            }
            // The ball landing now is the one thrown now.
            const int32_t thrown = q.to[beat];
            mask = (mask >> 1) | (thrown > 0 ? uint64_t{1} << (thrown - 1) : 0);
        }
        start_ = stateAtBeat(q.from, q.fromBeat);
    }

    std::optional<Bridge> run() const {
        // Any state reaches any other of its ball count within twice the highest throw, and
        // each entry or drop asks for a beat more at most; a few beats spare.
        const int32_t maxLength = std::min(2 * high_ + extra_ + 4, kMaxLength);
        // The beats of one length as seen with each limit on the throws, made when first
        // asked for.
        std::vector<std::optional<BridgeBeats>> withHigh(static_cast<std::size_t>(high_) + 1);
        for (int32_t length = 0; length <= maxLength; ++length) {
            // The lowest highest throw, then the earliest beat of B.
            const Target* best = nullptr;
            int32_t bestHigh = high_ + 1;
            for (auto& beats : withHigh) {
                beats.reset();
            }
            const auto beatsWith = [&](int32_t highest) -> const BridgeBeats& {
                auto& beats = withHigh[static_cast<std::size_t>(highest)];
                if (!beats) {
                    beats.emplace(start_, length, highest, extra_, entries_);
                }
                return *beats;
            };
            // Targets come in beat order, so a later one must be lower to be chosen.
            for (const Target& target : targets_) {
                if (bestHigh == 0) {
                    break;
                }
                if (!allowedAt(target, length) || !beatsWith(bestHigh - 1).reaches(target.mask)) {
                    continue;
                }
                int32_t lowest = bestHigh - 1;
                while (lowest > 0 && beatsWith(lowest - 1).reaches(target.mask)) {
                    --lowest;
                }
                best = &target;
                bestHigh = lowest;
            }
            if (best != nullptr) {
                return trace(*best, length, bestHigh);
            }
        }
        return std::nullopt;
    }

    // The bridges after `first`, in length order and, within a length, by B's beat and then
    // throw by throw lowest first, until `out` holds `count`.
    void runOn(const Bridge& first, int32_t count, std::vector<Bridge>& out) const {
        const int32_t maxLength = std::min(2 * high_ + extra_ + 4, kMaxLength);
        for (int32_t length = first.length(); length <= maxLength; ++length) {
            for (const Target& target : targets_) {
                if (!allowedAt(target, length) ||
                    !BridgeBeats(start_, length, high_, extra_, entries_).reaches(target.mask)) {
                    continue;
                }
                Bridge partial;
                partial.fromBeat = q_.fromBeat;
                partial.toBeat = target.beat;
                if (walk(target, length, start_, 0, partial, first, count, out)) {
                    return;
                }
            }
        }
    }

  private:
    // True once `out` holds `count`.
    bool walk(const Target& target, int32_t length, uint64_t mask, int32_t used, Bridge& partial,
              const Bridge& first, int32_t count, std::vector<Bridge>& out) const {
        const int32_t beat = partial.length();
        if (beat == length) {
            if (partial.throws != first.throws || partial.toBeat != first.toBeat) {
                out.push_back(partial);
            }
            return static_cast<int32_t>(out.size()) >= count;
        }
        for (int32_t value = 0; value <= high_; ++value) {
            const Step next = step(mask, used, value, used < extra_, entries_);
            if (!next.ok ||
                !BridgeBeats(next.mask, length - beat - 1, high_, extra_ - next.used, entries_)
                     .reaches(target.mask)) {
                continue;
            }
            auto& changes = entries_ ? partial.enter : partial.drop;
            const bool changed = next.used != used;
            if (changed) {
                changes.push_back(beat);
            }
            partial.throws.push_back(value);
            if (walk(target, length, next.mask, next.used, partial, first, count, out)) {
                return true;
            }
            partial.throws.pop_back();
            if (changed) {
                changes.pop_back();
            }
        }
        return false;
    }

    bool evenTo() const { return q_.firstHand >= 0 && q_.to.size() % 2 == 0; }

    bool allowedAt(const Target& t, int32_t length) const {
        if (!evenTo()) {
            return true;
        }
        return (q_.firstHand + length - t.beat) % 2 == 0;
    }

    // Beat by beat the lowest throw from which the chosen state can still be reached.
    Bridge trace(const Target& target, int32_t length, int32_t high) const {
        Bridge bridge;
        bridge.fromBeat = q_.fromBeat;
        bridge.toBeat = target.beat;
        uint64_t mask = start_;
        int32_t used = 0;
        for (int32_t beat = 0; beat < length; ++beat) {
            for (int32_t value = 0; value <= high; ++value) {
                const Step next = step(mask, used, value, used < extra_, entries_);
                const int32_t beatsLeft = length - beat - 1;
                if (!next.ok ||
                    !BridgeBeats(next.mask, beatsLeft, high, extra_ - next.used, entries_)
                         .reaches(target.mask)) {
                    continue;
                }
                if (next.used != used) {
                    (entries_ ? bridge.enter : bridge.drop).push_back(beat);
                }
                bridge.throws.push_back(value);
                mask = next.mask;
                used = next.used;
                break;
            }
        }
        return bridge;
    }

    const BridgeQuery& q_;
    int32_t high_;
    int32_t extra_;
    bool entries_;
    uint64_t start_ = 0;
    std::vector<Target> targets_;
};

// Balls of a loop of throws, or why it is not a loop a bridge can use.
Result<int64_t> ballsOf(const std::vector<int32_t>& values, const char* name) {
    const int64_t n = static_cast<int64_t>(values.size());
    const int64_t sum = sumOf(values);
    if (n == 0 || sum <= 0 || sum % n != 0) {
        return Refusal{std::string(name) + " is not a siteswap with balls"};
    }
    return sum / n;
}

// Whether B has more balls than A (new balls enter) or fewer (balls are dropped), and
// how many.
struct BallChange {
    bool entries = false;
    int32_t extra = 0;
};

Result<BallChange> ballChangeOf(const BridgeQuery& query) {
    const Result<int64_t> ballsA = ballsOf(query.from, "the first pattern");
    if (!ballsA) {
        return Refusal{ballsA.why()};
    }
    const Result<int64_t> ballsB = ballsOf(query.to, "the second pattern");
    if (!ballsB) {
        return Refusal{ballsB.why()};
    }
    const bool entries = ballsB.value() > ballsA.value();
    return BallChange{entries, static_cast<int32_t>(entries ? ballsB.value() - ballsA.value()
                                                            : ballsA.value() - ballsB.value())};
}

}  // namespace

uint64_t stateAtBeat(const std::vector<int32_t>& values, int32_t beat) {
    if (values.empty()) {
        return 0;
    }
    const int32_t high = std::min(highestOf(values), 64);
    uint64_t mask = 0;
    for (int32_t j = 1; j <= high; ++j) {
        const int32_t v = values[static_cast<std::size_t>(wrap(int64_t{beat} - j, values.size()))];
        if (v >= j && v - j < 64) {
            mask |= uint64_t{1} << (v - j);
        }
    }
    return mask;
}

namespace {

Result<std::vector<Bridge>> findClassicBridges(const BridgeQuery& query, int32_t count) {
    const Result<BallChange> change = ballChangeOf(query);
    if (!change) {
        return Refusal{change.why()};
    }
    const auto [entries, extra] = change.value();
    const int32_t high = std::max(highestOf(query.from), highestOf(query.to));
    if (high > BridgeLimits::kMaxThrow) {
        return Refusal{"bridges are searched for throws up to " +
                       std::to_string(BridgeLimits::kMaxThrow) + "; these throw " +
                       std::to_string(high)};
    }
    BridgeQuery q = query;
    q.fromBeat = wrap(query.fromBeat, query.from.size());
    const Search search(q, high, extra, entries);
    std::optional<Bridge> found = search.run();
    if (!found) {
        return Refusal{"no bridge between these patterns was found"};
    }
    std::vector<Bridge> bridges{std::move(*found)};
    if (count > 1) {
        // A copy: the list grows while the search compares with the first.
        const Bridge first = bridges.front();
        search.runOn(first, count, bridges);
    }
    return bridges;
}

}  // namespace

Result<Bridge> findBridge(const BridgeQuery& query) {
    Result<std::vector<Bridge>> found = findClassicBridges(query, 1);
    if (!found) {
        return Refusal{found.why()};
    }
    return std::move(found.value().front());
}

namespace {

// One throw a beat from alternating hands, the first from `firstHand`.
std::vector<BridgeBeat> beatsOf(const Bridge& bridge, int32_t firstHand) {
    std::vector<BridgeBeat> beats(bridge.throws.size());
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const auto hand = static_cast<int32_t>((static_cast<std::size_t>(firstHand) + i) % 2);
        const int32_t value = bridge.throws[i];
        const auto at = static_cast<int32_t>(i);
        if (value > 0) {
            beats[i].tosses.push_back({hand, value, (hand + value) % 2});
        }
        if (std::find(bridge.enter.begin(), bridge.enter.end(), at) != bridge.enter.end()) {
            beats[i].enter.push_back(hand);
        }
        if (std::find(bridge.drop.begin(), bridge.drop.end(), at) != bridge.drop.end()) {
            beats[i].drop.push_back(hand);
        }
    }
    return beats;
}

BridgeQuery classicQuery(const SiteSwap& from, int32_t fromBeat, const SiteSwap& to,
                         int32_t firstHand) {
    BridgeQuery q;
    for (const SiteSwapTerm& term : from.terms()) {
        q.from.push_back(term.value);
    }
    for (const SiteSwapTerm& term : to.terms()) {
        q.to.push_back(term.value);
    }
    q.fromBeat = fromBeat;
    q.firstHand = firstHand;
    return q;
}

}  // namespace

Result<std::vector<Bridge>> findBridges(const SiteSwap& from, int32_t fromBeat, const SiteSwap& to,
                                        int32_t count, int32_t firstHand) {
    if (count < 1) {
        return Refusal{"at least one bridge must be asked for"};
    }
    if (!from.isClassic() || !to.isClassic()) {
        Result<MixedBridgeSearch> search = MixedBridgeSearch::prepare(from, fromBeat, to);
        if (!search) {
            return Refusal{search.why()};
        }
        std::vector<Bridge> found = search.value().find(count);
        if (found.empty()) {
            return Refusal{"no bridge between these patterns was found"};
        }
        return found;
    }
    Result<std::vector<Bridge>> found =
        findClassicBridges(classicQuery(from, fromBeat, to, firstHand), count);
    if (found) {
        for (Bridge& bridge : found.value()) {
            bridge.beats = beatsOf(bridge, firstHand < 0 ? 0 : firstHand);
        }
    }
    return found;
}

Result<Bridge> findBridge(const SiteSwap& from, int32_t fromBeat, const SiteSwap& to,
                          int32_t firstHand) {
    Result<std::vector<Bridge>> found = findBridges(from, fromBeat, to, 1, firstHand);
    if (!found) {
        return Refusal{found.why()};
    }
    return std::move(found.value().front());
}

Result<> isValidBridge(const SiteSwap& from, const SiteSwap& to, const Bridge& bridge) {
    if (!from.isClassic() || !to.isClassic()) {
        Result<MixedBridgeSearch> search = MixedBridgeSearch::prepare(from, bridge.fromBeat, to);
        if (!search) {
            return Refusal{search.why()};
        }
        return search.value().replay(bridge);
    }
    return isValidBridge(classicQuery(from, bridge.fromBeat, to, -1), bridge);
}

Result<> isValidBridge(const BridgeQuery& query, const Bridge& bridge) {
    const Result<BallChange> change = ballChangeOf(query);
    if (!change) {
        return Refusal{change.why()};
    }
    const auto [entries, extra] = change.value();
    if (bridge.toBeat < 0 || bridge.toBeat >= static_cast<int32_t>(query.to.size())) {
        return Refusal{"toBeat is not a beat of the second pattern's loop"};
    }
    const int32_t high = std::max(highestOf(query.from), highestOf(query.to));
    uint64_t mask = stateAtBeat(query.from, wrap(bridge.fromBeat, query.from.size()));
    int32_t used = 0;
    std::vector<int32_t> enter;
    std::vector<int32_t> drop;
    for (int32_t i = 0; i < bridge.length(); ++i) {
        const int32_t value = bridge.throws[static_cast<std::size_t>(i)];
        if (value < 0 || value > high) {
            return Refusal{"throw " + std::to_string(i) + " is out of range"};
        }
        const Step next = step(mask, used, value, used < extra, entries);
        if (!next.ok) {
            return Refusal{"throw " + std::to_string(i) + " is not allowed there"};
        }
        if (next.used != used) {
            (entries ? enter : drop).push_back(i);
        }
        mask = next.mask;
        used = next.used;
    }
    if (used != extra || enter != bridge.enter || drop != bridge.drop) {
        return Refusal{"the entries or drops do not match the ball counts"};
    }
    if (mask != stateAtBeat(query.to, bridge.toBeat)) {
        return Refusal{"the bridge does not end in the second pattern's state"};
    }
    return {};
}
