#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// A row of numbers that takes "add v to every entry from i on" and answers the largest entry
// from i on, or the first there reaching a threshold, where everything happens near a
// frontier that moves forward and back: adds start at most one entry past it, and past it the
// entries rise by a fixed step each. Entries up to the frontier are kept as they are; those
// past it as they were given plus one offset shared by all of them. So an add costs the
// entries between its start and the frontier, and a query those between its start and the
// frontier, however long the row.
class FrontierRow {
  public:
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

    // The row, with the frontier before its first entry. Whenever the row is asked, the
    // entries past the frontier must rise by `rise` (> 0) each.
    void assign(std::vector<int32_t> values, int32_t rise) {
        values_ = std::move(values);
        rise_ = rise;
        offset_ = 0;
        frontier_ = -1;
    }

    int32_t frontier() const { return frontier_; }

    // Moves the frontier to `to` (-1 up to the last entry); the entries keep their values.
    void moveFrontier(int32_t to) {
        while (frontier_ < to) {
            values_[static_cast<std::size_t>(++frontier_)] += offset_;
        }
        while (frontier_ > to) {
            values_[static_cast<std::size_t>(frontier_--)] -= offset_;
        }
    }

    // Adds v to the entries from `first` on (none when it is past the end); `first` is at most
    // one past the frontier.
    void addFrom(std::size_t first, int32_t v) {
        if (first >= values_.size()) {
            return;
        }
        for (std::size_t i = first; static_cast<int64_t>(i) <= frontier_; ++i) {
            values_[i] += v;
        }
        offset_ += v;
    }

    // The largest entry from `first` on; far below zero when there is none.
    int32_t maxFrom(std::size_t first) const {
        int32_t most = std::numeric_limits<int32_t>::min() / 2;
        for (std::size_t i = first; static_cast<int64_t>(i) <= frontier_; ++i) {
            most = std::max(most, values_[i]);
        }
        // Past the frontier the last entry is the largest.
        if (first < values_.size() && static_cast<int64_t>(values_.size()) - 1 > frontier_) {
            most = std::max(most, values_.back() + offset_);
        }
        return most;
    }

    // The first entry from `first` on that is at least `threshold`; kNone when there is none.
    std::size_t firstAtLeast(std::size_t first, int32_t threshold) const {
        std::size_t i = first;
        for (; static_cast<int64_t>(i) <= frontier_; ++i) {
            if (values_[i] >= threshold) {
                return i;
            }
        }
        if (i >= values_.size()) {
            return kNone;
        }
        const int32_t below = threshold - (values_[i] + offset_);
        const std::size_t at =
            i + static_cast<std::size_t>(below > 0 ? (below + rise_ - 1) / rise_ : 0);
        return at < values_.size() ? at : kNone;
    }

  private:
    std::vector<int32_t> values_;
    int32_t rise_ = 1;
    int32_t offset_ = 0;     // added to every entry past the frontier
    int32_t frontier_ = -1;  // the last entry kept as it is
};
