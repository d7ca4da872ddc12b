#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// A row of numbers that takes "add v to every entry from i on" and answers its largest entry,
// each in logarithmic time: a segment tree whose nodes hold their subtree's largest entry plus
// what was added to the whole subtree.
class SuffixAddMax {
  public:
    void assign(const std::vector<int32_t>& values) {
        size_ = 1;
        while (size_ < values.size()) {
            size_ *= 2;
        }
        node_.assign(2 * size_, kNone);
        added_.assign(size_, 0);
        std::copy(values.begin(), values.end(), node_.begin() + static_cast<std::ptrdiff_t>(size_));
        for (std::size_t p = size_ - 1; p >= 1; --p) {
            node_[p] = std::max(node_[2 * p], node_[2 * p + 1]);
        }
    }

    // Adds v to the entries from `first` on (none when `first` is past the end).
    void addFrom(std::size_t first, int32_t v) {
        if (first >= size_) {
            return;
        }
        std::size_t low = first + size_;
        std::size_t high = 2 * size_;
        const std::size_t lowLeaf = low;
        for (; low < high; low /= 2, high /= 2) {
            if ((low & 1u) != 0) {
                apply(low++, v);
            }
            if ((high & 1u) != 0) {
                apply(--high, v);
            }
        }
        for (std::size_t p = lowLeaf / 2; p >= 1; p /= 2) {
            node_[p] = std::max(node_[2 * p], node_[2 * p + 1]) + added_[p];
        }
    }

    // The first entry at least `threshold`; the largest size_t when there is none.
    std::size_t firstAtLeast(int32_t threshold) const {
        if (max() < threshold) {
            return std::numeric_limits<std::size_t>::max();
        }
        std::size_t p = 1;
        int32_t above = 0;  // added to every entry under p by p's ancestors and p
        while (p < size_) {
            above += added_[p];
            p = node_[2 * p] + above >= threshold ? 2 * p : 2 * p + 1;
        }
        return p - size_;
    }

    // The largest entry; far below zero for an empty row.
    int32_t max() const { return node_.size() > 1 ? node_[1] : kNone; }

  private:
    // Padding entries stay far below any real one, whatever is added to them.
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 2;

    void apply(std::size_t p, int32_t v) {
        node_[p] += v;
        if (p < size_) {
            added_[p] += v;
        }
    }

    std::size_t size_ = 1;
    std::vector<int32_t> node_;
    std::vector<int32_t> added_;
};
