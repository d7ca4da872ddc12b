#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// A row of numbers that takes "add v to every entry from i on" and answers, from a start
// index on, the largest entry and the first entry reaching a threshold, where everything
// happens near a frontier that moves forward and back: adds begin at most one entry past it,
// the start is at most one past it, and past it the entries rise by a fixed step each.
// Entries up to the frontier are kept as they are, with their running maximum from the
// start; those past it as they were given plus one offset shared by all of them. So an add
// costs the entries between its first one and the frontier, and a query the logarithm of
// the entries between the start and the frontier, however long the row.
class FrontierRow {
  public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // Below every entry, whatever is added to it.
    static constexpr int32_t kBelow = std::numeric_limits<int32_t>::min() / 2;

    // The row, with the frontier before its first entry and the start at it. Whenever the
    // row is asked, the entries past the frontier must rise by `rise` (> 0) each.
    void assign(std::vector<int32_t> values, int32_t rise) {
        values_ = std::move(values);
        runningMax_.assign(values_.size(), kBelow);
        rise_ = rise;
        offset_ = 0;
        frontier_ = -1;
        start_ = 0;
    }

    int32_t frontier() const { return frontier_; }
    int32_t start() const { return start_; }

    // Moves the frontier to `to` (-1 up to the last entry); the entries keep their values.
    void moveFrontier(int32_t to) {
        while (frontier_ < to) {
            values_[index(++frontier_)] += offset_;
            keepMaxFrom(frontier_);
        }
        while (frontier_ > to) {
            values_[index(frontier_--)] -= offset_;
        }
    }

    // Queries answer from `first` on (at most one past the frontier).
    void setStart(int32_t first) {
        start_ = first;
        keepMaxFrom(first);
    }

    // Adds v to the entries from `first` on (none when it is past the end); `first` is at most
    // one past the frontier.
    void addFrom(int32_t first, int32_t v) {
        if (first >= static_cast<int32_t>(values_.size())) {
            return;
        }
        for (int32_t i = first; i <= frontier_; ++i) {
            values_[index(i)] += v;
        }
        offset_ += v;
        keepMaxFrom(std::max(first, start_));
    }

    // The largest entry from the start on; kBelow when there is none.
    int32_t maxFromStart() const {
        int32_t most = frontier_ >= start_ ? runningMax_[index(frontier_)] : kBelow;
        // Past the frontier the last entry is the largest.
        if (start_ < size() && size() - 1 > frontier_) {
            most = std::max(most, values_.back() + offset_);
        }
        return most;
    }

    // The first entry from the start on that is at least `threshold`; kNone when there is
    // none.
    std::size_t firstAtLeast(int32_t threshold) const {
        if (frontier_ >= start_ && runningMax_[index(frontier_)] >= threshold) {
            const auto begin = runningMax_.begin() + start_;
            return static_cast<std::size_t>(
                std::lower_bound(begin, runningMax_.begin() + frontier_ + 1, threshold) -
                runningMax_.begin());
        }
        const int32_t i = std::max(start_, frontier_ + 1);
        if (i >= size()) {
            return kNone;
        }
        const int32_t below = threshold - (values_[index(i)] + offset_);
        const int32_t at = i + (below > 0 ? (below + rise_ - 1) / rise_ : 0);
        return at < size() ? static_cast<std::size_t>(at) : kNone;
    }

  private:
    static std::size_t index(int32_t i) { return static_cast<std::size_t>(i); }
    int32_t size() const { return static_cast<int32_t>(values_.size()); }

    // Brings the running maximum up to date from `first` to the frontier.
    void keepMaxFrom(int32_t first) {
        int32_t most = first > start_ ? runningMax_[index(first - 1)] : kBelow;
        for (int32_t i = first; i <= frontier_; ++i) {
            most = std::max(most, values_[index(i)]);
            runningMax_[index(i)] = most;
        }
    }

    std::vector<int32_t> values_;
    std::vector<int32_t> runningMax_;  // from start_ to frontier_
    int32_t rise_ = 1;
    int32_t offset_ = 0;     // added to every entry past the frontier
    int32_t frontier_ = -1;  // the last entry kept as it is
    int32_t start_ = 0;
};
