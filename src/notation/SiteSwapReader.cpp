/*
 * Turns siteswap text into a list of throws, each a term of one or more tosses with a beat and
 * maybe a hand, and then checks it into a reading. readAll runs the passes in order: length and
 * bracket checks, then findRepeats (readUnit reads its tables), then the mode flags, then the
 * recursive reading of units. After that come assignBeats, appendMirror and resolveHands, which
 * fill in beats, the '*' copy and hands. The reader's members throws_, units_ and tossStarts_ grow
 * together: a unit points at its first throw, and each toss records its start byte for later
 * refusals. readNotation adds the limit checks and sends the reading down the classic or the
 * schedule path.
 */
#include "notation/SiteSwapReader.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "notation/ThrowGeometry.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// 1-based character position of byte index k, counting UTF-8 sequences as one character.
int32_t characterPosition(const std::string& s, std::size_t k) {
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are not counted, so for the bytes
    // C3 A9 33 and k = 2 the result is 2; a k past the end counts the whole string.
    int32_t position = 0;
    for (std::size_t i = 0; i <= k && i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            ++position;
        }
    }
    return position;
}

std::string describeCharacter(const std::string& s, std::size_t k) {
    const auto c = static_cast<unsigned char>(s[k]);
    // Any byte from 0x80 up belongs to a multi-byte sequence, so it is named generically rather
    // than printed on its own.
    if (c >= 0x80) {
        return "a non-ASCII character";
    }
    // A tab prints as "control character 0x09"; the buffer is far larger than this text needs.
    if (c < 0x20 || c == 0x7F) {
        char code[40];
        std::snprintf(code, sizeof code, "control character 0x%02X", c);
        return code;
    }
    if (c == ' ') {
        return "a space";
    }
    return std::string("'") + static_cast<char>(c) + "'";
}

// Letters stand for throws 10 to 35 wherever a digit may; q, r and x are marks instead.
int32_t letterValue(char c) {
    // The value keeps the letter's place in the alphabet, so 'a' is 10, 'p' is 25 and 's' is 28;
    // the values 26, 27 and 33 therefore have no letter.
    if (c >= 'a' && c <= 'z' && c != 'q' && c != 'r' && c != 'x') {
        return 10 + (c - 'a');
    }
    return -1;
}

// Used to check that an 'R' or 'L' is followed by something that can begin a throw.
bool startsThrow(char c) {
    return isDigit(c) || c == '[' || c == '{' || letterValue(c) >= 0;
}

std::string at(const std::string& s, std::size_t k) {
    return " at position " + std::to_string(characterPosition(s, k));
}

// What keeps a valid pattern from being laid out: too many balls, or a period (or a
// layout) past the limits.
Result<> withinLayoutLimits(int32_t balls, const Result<int32_t>& period) {
    if (balls > SiteSwapLimits::kMaxBalls) {
        return Refusal{"too many balls: " + std::to_string(balls) + ", at most " +
                       std::to_string(SiteSwapLimits::kMaxBalls)};
    }
    // A failed period already carries its own refusal text, which is passed on unchanged.
    if (!period) {
        return Refusal{period.why()};
    }
    return {};
}

}  // namespace

// Grammar only: the throws come back with beats, the '*' copy and hands resolved, but no limit or
// ball-count check is made.
Result<std::vector<SiteSwapThrow>> SiteSwapReader::readTerms(const std::string& text) {
    SiteSwapReader reader(text);
    if (Result<> grammar = reader.readAll(); !grammar) {
        return Refusal{grammar.why()};
    }
    return std::move(reader.throws_);
}

Result<SiteSwapReading> SiteSwapReader::read(const std::string& text) {
    Result<SiteSwapReading> reading = readNotation(text);
    // readNotation keeps such a reading with its layout refusal; only this entry point turns it
    // into a refusal.
    if (reading && !reading->layout) {
        return Refusal{"valid notation, too large to animate: " + reading->layout.why()};
    }
    return reading;
}

Result<SiteSwapReading> SiteSwapReader::readNotation(const std::string& text) {
    SiteSwapReader reader(text);
    if (Result<> grammar = reader.readAll(); !grammar) {
        return Refusal{grammar.why()};
    }
    if (Result<> limits = reader.checkLimits(); !limits) {
        return Refusal{limits.why()};
    }
    SiteSwapReading reading;
    reading.synchronous = reader.synchronous_;
    reading.beats = reader.beats_;
    int64_t sum = 0;
    // A '*', an explicit hand from a pair or from 'R'/'L', or any 'x' each take the string off the
    // classic path.
    bool handsSet = reader.star_;
    for (const SiteSwapThrow& term : reader.throws_) {
        int32_t thrown = 0;
        for (const SiteSwapToss& toss : term.tosses) {
            sum += toss.value;
            // Only nonzero tosses count, so "[30]" is one thrown ball and is not a multiplex.
            thrown += toss.value != 0 ? 1 : 0;
            handsSet = handsSet || toss.crossing;
        }
        handsSet = handsSet || term.hand >= 0;
        reading.multiplex = reading.multiplex || thrown > 1;
    }
    reading.throws = std::move(reader.throws_);
    // One throw a beat from alternating hands, nothing else: the classic reading, unchanged.
    reading.classic = !handsSet && !reading.multiplex;
    if (!reading.classic) {
        return reader.checkSchedule(std::move(reading));
    }
    return reader.checkClassic(std::move(reading), sum);
}

Refusal SiteSwapReader::cannotStart(std::size_t k) const {
    if (s_[k] == 'x') {
        return Refusal{"'x'" + at(s_, k) + " must follow a throw"};
    }
    return Refusal{describeCharacter(s_, k) + at(s_, k) +
                   (synchronous_ ? " cannot start a pair or a throw" : " cannot start a throw")};
}

// On entry k points at the toss's first byte; on return it points one past the toss's last mark.
// Without commas every digit is its own throw, so "531" is three tosses; with commas a run of
// digits makes one number.
Result<> SiteSwapReader::readToss(std::size_t& k, SiteSwapToss& toss) {
    const std::size_t length = s_.size();
    const std::size_t start = k;
    int64_t v = 0;
    if (isDigit(s_[k])) {
        v = s_[k] - '0';
        if (commaMode_) {
            while (k < length - 1 && isDigit(s_[k + 1])) {
                // Saturate: anything past the limit is refused later, never overflowed.
                if (v <= SiteSwapLimits::kMaxValue) {
                    v = 10 * v + (s_[k + 1] - '0');
                }
                ++k;
            }
        }
    } else if (s_[k] == '{') {
        std::size_t close = k + 1;
        for (; close < length && isDigit(s_[close]); ++close) {
            if (v <= SiteSwapLimits::kMaxValue) {
                v = 10 * v + (s_[close] - '0');
            }
        }
        // At least one digit is needed, and the '}' must come right after the digits: "{}" and
        // "{1a}" are refused.
        if (close == k + 1 || close >= length || s_[close] != '}') {
            return Refusal{"'{'" + at(s_, k) + " must hold a number and close with '}'"};
        }
        k = close;
    } else if (letterValue(s_[k]) >= 0) {
        if (commaMode_) {
            return Refusal{"letter '" + std::string(1, s_[k]) + "'" + at(s_, k) +
                           ": a string with commas writes high throws as numbers"};
        }
        v = letterValue(s_[k]);
    } else {
        return cannotStart(k);
    }
    // Anything too high is stored as kMaxValue + 1, so checkLimits refuses it later with its
    // position.
    toss.value =
        static_cast<int32_t>(v > SiteSwapLimits::kMaxValue ? SiteSwapLimits::kMaxValue + 1 : v);
    // Marks may repeat and come in any order after the value. In comma mode a comma is skipped as
    // a separator; in pair mode it ends the toss and is left for readPair.
    for (; k < length - 1; ++k) {
        const char c = s_[k + 1];
        if (c == 'r') {
            ++toss.rCount;
        } else if (c == 'q') {
            ++toss.qCount;
        } else if (c == ',' && commaMode_) {
        } else if (c == 'x') {
            toss.crossing = true;
        } else {
            break;
        }
    }
    // A throw of 1 with no 'q' gets one.
    if (toss.value == 1 && toss.qCount == 0) {
        toss.qCount = 1;
    }
    // One entry for each toss read, in reading order; checkLimits uses it to place a refusal.
    tossStarts_.push_back(start);
    ++k;
    return {};
}

Result<> SiteSwapReader::readTerm(std::size_t& k, SiteSwapThrow& term) {
    const std::size_t length = s_.size();
    term.begin = static_cast<int32_t>(k);
    // A term is either a single toss or a bracketed group of tosses; begin and end record its byte
    // span.
    if (s_[k] != '[') {
        SiteSwapToss toss;
        if (Result<> read = readToss(k, toss); !read) {
            return read;
        }
        term.tosses.push_back(toss);
        term.end = static_cast<int32_t>(k);
        return {};
    }
    const std::size_t open = k++;
    // "[]" is refused here, before any toss is read.
    if (k < length && s_[k] == ']') {
        return Refusal{"empty brackets" + at(s_, open)};
    }
    while (k < length && s_[k] != ']') {
        if (s_[k] == '[') {
            return Refusal{"'['" + at(s_, k) + " inside brackets: a multiplex does not nest"};
        }
        SiteSwapToss toss;
        if (Result<> read = readToss(k, toss); !read) {
            return read;
        }
        term.tosses.push_back(toss);
    }
    // The loop ran out of text before any ']' closed this group.
    if (k >= length) {
        return Refusal{"unclosed '['" + at(s_, open)};
    }
    ++k;
    term.end = static_cast<int32_t>(k);
    return {};
}

Result<> SiteSwapReader::readPair(std::size_t& k) {
    const std::size_t length = s_.size();
    const std::size_t open = k++;
    // The unit is pushed before its two throws, so its first field is the index of the left side.
    units_.push_back(Unit{static_cast<int32_t>(throws_.size()), true});
    for (int32_t side = 0; side < 2; ++side) {
        if (k >= length) {
            return Refusal{"unclosed '('" + at(s_, open)};
        }
        SiteSwapThrow term;
        if (Result<> read = readTerm(k, term); !read) {
            return read;
        }
        throws_.push_back(std::move(term));
        const char expected = side == 0 ? ',' : ')';
        if (k >= length) {
            return Refusal{"unclosed '('" + at(s_, open)};
        }
        if (s_[k] != expected) {
            return Refusal{describeCharacter(s_, k) + at(s_, k) + " where the pair" + at(s_, open) +
                           " needs '" + expected + "'"};
        }
        ++k;
    }
    // A '!' right after the ')' marks the pair as taking one beat instead of two.
    if (k < length && s_[k] == '!') {
        units_.back().bang = true;
        ++k;
    }
    return {};
}

// A '(' opens a repeat when a '^' stands inside it and outside any pair within.
void SiteSwapReader::findRepeats() {
    // Zero means "none": any '^' or ')' that belongs to a '(' comes after it, so its index is at
    // least 1.
    caretOf_.assign(s_.size(), 0);
    closeOf_.assign(s_.size(), 0);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < s_.size(); ++k) {
        if (s_[k] == '(') {
            open.push_back(k);
        } else if (s_[k] == '^' && !open.empty() && caretOf_[open.back()] == 0) {
            caretOf_[open.back()] = k;
        } else if (s_[k] == ')' && !open.empty()) {
            // A ')' with no open '(' is skipped here; checkBrackets and readUnit deal with it.
            closeOf_[open.back()] = k;
            open.pop_back();
        }
    }
}

// Reads the part before '^' as a sequence, then the count, then appends count - 1 copies of that
// part's units, throws and toss starts. "(3^3)" gives three throws of 3.
Result<> SiteSwapReader::readRepeat(std::size_t& k) {
    const std::size_t open = k++;
    const std::size_t caret = caretOf_[open];
    const std::size_t close = closeOf_[open];
    if (close == 0) {
        return Refusal{"unclosed '('" + at(s_, open)};
    }
    const std::size_t firstUnit = units_.size();
    const std::size_t firstThrow = throws_.size();
    const std::size_t firstToss = tossStarts_.size();
    if (Result<> part = readSequence(k, caret); !part) {
        return part;
    }
    // readSequence stops only at or past the caret, so ending past it means the '^' sat inside a
    // pair or brackets that the part read whole.
    if (k != caret) {
        return Refusal{"'^'" + at(s_, caret) + " inside a pair or brackets"};
    }
    if (units_.size() == firstUnit) {
        return Refusal{"nothing to repeat" + at(s_, open)};
    }
    int64_t count = 0;
    for (k = caret + 1; k < close; ++k) {
        if (!isDigit(s_[k])) {
            return Refusal{describeCharacter(s_, k) + at(s_, k) + " where the repeat" +
                           at(s_, open) + " needs a count, then ')'"};
        }
        // The count stops at kMaxTerms + 1, so any written count fits and the throw limit in the
        // loop below refuses it.
        count = std::min<int64_t>(10 * count + (s_[k] - '0'), SiteSwapLimits::kMaxTerms + 1);
    }
    if (k == caret + 1) {
        return Refusal{"'^'" + at(s_, caret) + " needs a count, then ')'"};
    }
    if (count == 0) {
        return Refusal{"repeat count 0" + at(s_, caret + 1) + ": a part is written at least once"};
    }
    const std::size_t units = units_.size() - firstUnit;
    const std::size_t throws = throws_.size() - firstThrow;
    const std::size_t tosses = tossStarts_.size() - firstToss;
    for (int64_t again = 1; again < count; ++again) {
        // Checked before each copy, so throws_ never grows past kMaxTerms through a repeat.
        if (throws_.size() + throws > static_cast<std::size_t>(SiteSwapLimits::kMaxTerms)) {
            return Refusal{"too many throws: more than " +
                           std::to_string(SiteSwapLimits::kMaxTerms)};
        }
        // Each copy's units point at that copy's throws. With a part of 2 throws starting at index
        // 5, the second pass gives shift 2, the third gives shift 4.
        const auto shift = static_cast<int32_t>(throws_.size() - firstThrow);
        for (std::size_t u = 0; u < units; ++u) {
            Unit copy = units_[firstUnit + u];
            copy.first += shift;
            units_.push_back(copy);
        }
        for (std::size_t t = 0; t < throws; ++t) {
            throws_.push_back(throws_[firstThrow + t]);
        }
        for (std::size_t t = 0; t < tosses; ++t) {
            tossStarts_.push_back(tossStarts_[firstToss + t]);
        }
    }
    // Reading goes on after the repeat's ')'.
    k = close + 1;
    return {};
}

Result<> SiteSwapReader::readUnit(std::size_t& k, std::size_t end) {
    const char c = s_[k];
    if (c == '(') {
        // A '(' with a caret recorded by findRepeats is a repeat; any other '(' is a synchronous
        // pair.
        return caretOf_[k] != 0 ? readRepeat(k) : readPair(k);
    }
    if (c == '*') {
        // A '*' is taken only as the last byte of the string and only after at least one throw.
        if (k + 1 == s_.size() && !throws_.empty()) {
            star_ = true;
            ++k;
            return {};
        }
        return Refusal{"'*'" + at(s_, k) + " can only end the string"};
    }
    if (c == '!') {
        return Refusal{"'!'" + at(s_, k) + " must follow a pair"};
    }
    Unit unit{static_cast<int32_t>(throws_.size())};
    if (c == 'R' || c == 'L') {
        if (k + 1 >= end || !startsThrow(s_[k + 1])) {
            return Refusal{"'" + std::string(1, c) + "'" + at(s_, k) +
                           " must stand right before a single throw"};
        }
        // Anchor 0 means right and 1 means left; the letter is skipped and the throw after it is
        // read as this unit's term.
        unit.anchor = c == 'R' ? 0 : 1;
        ++k;
    }
    SiteSwapThrow term;
    if (Result<> read = readTerm(k, term); !read) {
        return read;
    }
    units_.push_back(unit);
    throws_.push_back(std::move(term));
    return {};
}

Result<> SiteSwapReader::readSequence(std::size_t& k, std::size_t end) {
    while (k < end) {
        // Spaces may stand between units and are skipped.
        if (s_[k] == ' ') {
            ++k;
        } else if (Result<> unit = readUnit(k, end); !unit) {
            return unit;
        }
    }
    return {};
}

// A single throw takes one beat, a pair two, or one when marked '!'. The left side of a pair
// is the left hand's (hand 1), as a juggler reads it.
void SiteSwapReader::assignBeats() {
    // For "(4,2)!3" the pair lands on beat 0 and, being marked '!', moves the count to 1; the 3
    // takes beat 1, so beats_ is 2.
    int32_t beat = 0;
    for (const Unit& unit : units_) {
        const auto first = static_cast<std::size_t>(unit.first);
        throws_[first].beat = beat;
        if (unit.pair) {
            throws_[first].hand = 1;
            throws_[first + 1].beat = beat;
            throws_[first + 1].hand = 0;
            beat += unit.bang ? 1 : 2;
        } else {
            beat += 1;
        }
    }
    beats_ = beat;
}

// The '*' half is the string again with the hands swapped: its single throws start from the
// other hand, so the first one is pinned to its hand before the copy is swapped.
void SiteSwapReader::appendMirror() {
    if (!star_) {
        return;
    }
    // If nothing is anchored, the first single throw is pinned to the hand of its own beat (beat %
    // 2). This keeps its hand in the first half, and the copy's flipped anchor starts the second
    // half on the other hand.
    const bool anchored =
        std::any_of(units_.begin(), units_.end(), [](const Unit& u) { return u.anchor >= 0; });
    const auto firstSingle =
        std::find_if(units_.begin(), units_.end(), [](const Unit& u) { return !u.pair; });
    if (!anchored && firstSingle != units_.end()) {
        firstSingle->anchor = throws_[static_cast<std::size_t>(firstSingle->first)].beat % 2;
    }
    const std::size_t units = units_.size();
    const std::size_t written = throws_.size();
    for (std::size_t u = 0; u < units; ++u) {
        Unit copy = units_[u];
        copy.first += static_cast<int32_t>(written);
        copy.anchor = copy.anchor >= 0 ? 1 - copy.anchor : -1;
        units_.push_back(copy);
    }
    for (std::size_t i = 0; i < written; ++i) {
        SiteSwapThrow mirror = throws_[i];
        // The copy comes one full string later with its hands swapped. The mirrored flag stops
        // checkLimits from counting it as written.
        mirror.beat += beats_;
        mirror.hand = mirror.hand >= 0 ? 1 - mirror.hand : -1;
        mirror.mirrored = true;
        throws_.push_back(std::move(mirror));
    }
    beats_ *= 2;
}

// Without 'R' or 'L' a single throw's hand is its beat's (hand -1: even beats hand 0). With
// them, each sets its throw's hand and the alternation runs on from there, round the end of
// the string to the throws before the first of them.
void SiteSwapReader::resolveHands() {
    const auto last =
        std::find_if(units_.rbegin(), units_.rend(), [](const Unit& u) { return u.anchor >= 0; });
    if (last == units_.rend()) {
        return;
    }
    // Starting from the last anchor moved back by beats_ carries its alternation round the end of
    // the string. With beats_ = 5 and an 'L' at beat 3, beat 0 gets (1 + 0 + 2) % 2 = 1, the left
    // hand, as beat 5 would.
    int32_t anchorBeat = throws_[static_cast<std::size_t>(last->first)].beat - beats_;
    int32_t anchorHand = last->anchor;
    for (const Unit& unit : units_) {
        if (unit.pair) {
            continue;
        }
        SiteSwapThrow& t = throws_[static_cast<std::size_t>(unit.first)];
        if (unit.anchor >= 0) {
            anchorBeat = t.beat;
            anchorHand = unit.anchor;
        }
        // Units run in beat order, so t.beat - anchorBeat is never negative and the hand is 0 or
        // 1.
        t.hand = (anchorHand + t.beat - anchorBeat) % 2;
    }
}

Result<> SiteSwapReader::readAll() {
    const std::size_t length = s_.size();
    if (length == 0) {
        return Refusal{"empty siteswap"};
    }
    if (length > static_cast<std::size_t>(SiteSwapLimits::kMaxLength)) {
        return Refusal{"too long: " + std::to_string(length) + " characters, at most " +
                       std::to_string(SiteSwapLimits::kMaxLength)};
    }
    if (Result<> closed = checkBrackets(); !closed) {
        return closed;
    }
    findRepeats();
    // The string is synchronous as soon as one '(' is not a repeat.
    for (std::size_t k = 0; k < length && !synchronous_; ++k) {
        synchronous_ = s_[k] == '(' && caretOf_[k] == 0;
    }
    // Commas count only outside synchronous mode, where they separate multi-digit values.
    commaMode_ = !synchronous_ && s_.find(',') != std::string::npos;
    if (const std::size_t bracket = s_.find('['); commaMode_ && bracket != std::string::npos) {
        return Refusal{"'['" + at(s_, bracket) +
                       ": a string with commas cannot hold a multiplex; write high throws as "
                       "letters"};
    }
    std::size_t k = 0;
    if (Result<> all = readSequence(k, length); !all) {
        return all;
    }
    // A string of nothing but spaces gets through reading and is refused here.
    if (throws_.empty()) {
        return Refusal{"empty siteswap"};
    }
    // Each pass needs the one before it: the mirror uses beats and beats_, and the hands are
    // resolved only after the copy exists so that its anchors count too.
    assignBeats();
    appendMirror();
    resolveHands();
    return {};
}

// A string whose brackets do not close cannot be read as terms at all, so its first
// unclosed bracket is reported ahead of anything wrong inside it: an opening bracket is
// unclosed when no closing bracket of its kind follows it.
Result<> SiteSwapReader::checkBrackets() const {
    // Only the last closer of each kind is compared, so a '(' is unclosed only when no ')' stands
    // anywhere after it; any other character compares with its own position and passes.
    const std::size_t lastPair = s_.rfind(')');
    const std::size_t lastMultiplex = s_.rfind(']');
    const std::size_t lastValue = s_.rfind('}');
    for (std::size_t k = 0; k < s_.size(); ++k) {
        const char c = s_[k];
        const std::size_t close = c == '('   ? lastPair
                                  : c == '[' ? lastMultiplex
                                  : c == '{' ? lastValue
                                             : k;
        if (close == std::string::npos || close < k) {
            return Refusal{"unclosed '" + std::string(1, s_[k]) + "'" + at(s_, k)};
        }
    }
    return {};
}

Result<> SiteSwapReader::checkLimits() const {
    std::size_t index = 0;
    const std::size_t written = tossStarts_.size();
    for (const SiteSwapThrow& term : throws_) {
        if (term.mirrored) {
            break;
        }
        for (const SiteSwapToss& toss : term.tosses) {
            // The index is held inside tossStarts_; it is only used to place a refusal.
            const std::size_t start = tossStarts_[index < written ? index : written - 1];
            ++index;
            // Counted from the string's start only for a refusal: per toss it made reading
            // a long string quadratic.
            auto position = [&] { return characterPosition(s_, start); };
            if (toss.value > SiteSwapLimits::kMaxValue) {
                return Refusal{"throw at position " + std::to_string(position()) +
                               " is higher than " + std::to_string(SiteSwapLimits::kMaxValue)};
            }
            if (toss.qCount > SiteSwapLimits::kMaxQ) {
                return Refusal{"throw at position " + std::to_string(position()) + " has " +
                               std::to_string(toss.qCount) + " 'q' marks, at most " +
                               std::to_string(SiteSwapLimits::kMaxQ)};
            }
            // Tosses are counted, not terms, so each ball of a multiplex counts toward the limit.
            if (index > static_cast<std::size_t>(SiteSwapLimits::kMaxTerms)) {
                return Refusal{"too many throws: more than " +
                               std::to_string(SiteSwapLimits::kMaxTerms)};
            }
        }
    }
    return {};
}

Result<SiteSwapReading> SiteSwapReader::checkClassic(SiteSwapReading reading, int64_t sum) const {
    // A multiplex of one ball ("[3]", "[30]") is that ball's throw.
    for (const SiteSwapThrow& term : reading.throws) {
        SiteSwapTerm classic;
        for (const SiteSwapToss& toss : term.tosses) {
            // The last nonzero toss wins, or the first toss when all are zero: "[30]" becomes 3
            // and "[00]" becomes 0.
            if (toss.value != 0 || &toss == &term.tosses.front()) {
                classic = {toss.value, toss.rCount, toss.qCount};
            }
        }
        reading.terms.push_back(classic);
    }
    const auto n = static_cast<int32_t>(reading.terms.size());
    // The ball count comes from the sum of the values and the number of terms; its refusal is
    // passed on unchanged.
    const Result<int32_t> balls = ThrowSchedule::ballCount(sum, n);
    if (!balls) {
        return Refusal{balls.why()};
    }
    if (Result<> landings = ThrowSchedule::classicLandings(reading.terms); !landings) {
        return Refusal{landings.why()};
    }
    const Result<int32_t> period = ThrowSchedule::classicPeriod(reading.terms);
    // Throws higher than the ball count are counted for the spread.
    int32_t highThrows = 0;
    for (const SiteSwapTerm& term : reading.terms) {
        highThrows += term.value > balls.value() ? 1 : 0;
    }
    reading.balls = balls.value();
    // A failed period is stored as 0; the layout field carries the reason.
    reading.period = period ? period.value() : 0;
    reading.layout = withinLayoutLimits(reading.balls, period);
    reading.spread = ThrowGeometry::spread(reading.balls, highThrows, n);
    return reading;
}

Result<SiteSwapReading> SiteSwapReader::checkSchedule(SiteSwapReading reading) const {
    int64_t sum = 0;
    int32_t written = 0;
    for (const SiteSwapThrow& term : reading.throws) {
        for (const SiteSwapToss& toss : term.tosses) {
            sum += toss.value;
            ++written;
        }
    }
    // On this path balls are counted against beats, since a pair may take two beats and a
    // multiplex puts several tosses on one beat.
    const Result<int32_t> balls = ThrowSchedule::ballCount(sum, reading.beats);
    if (!balls) {
        return Refusal{balls.why()};
    }
    // Hands are paired with catches separately once any throw has a hand or any toss crosses.
    const bool byHand =
        std::any_of(reading.throws.begin(), reading.throws.end(), [](const SiteSwapThrow& t) {
            return t.hand >= 0 || std::any_of(t.tosses.begin(), t.tosses.end(),
                                              [](const SiteSwapToss& x) { return x.crossing; });
        });
    // True only when every unit is a pair without '!'.
    const bool pairsOnly =
        std::all_of(units_.begin(), units_.end(), [](const Unit& u) { return u.pair && !u.bang; });
    Result<ThrowSchedule> schedule =
        ThrowSchedule::pair(reading.throws, reading.beats, byHand, pairsOnly);
    if (!schedule) {
        return Refusal{schedule.why()};
    }
    const Result<int32_t> period = schedule->period();
    int32_t highThrows = 0;
    for (const ThrowSchedule::Toss& t : schedule->tosses()) {
        highThrows += t.toss.value > balls.value() ? 1 : 0;
    }
    reading.balls = balls.value();
    reading.period = period ? period.value() : 0;
    reading.layout = withinLayoutLimits(reading.balls, period);
    // Spread here is weighed by the count of written tosses, not of terms.
    reading.spread = ThrowGeometry::spread(reading.balls, highThrows, written);
    reading.schedule = std::move(schedule).value();
    return reading;
}
