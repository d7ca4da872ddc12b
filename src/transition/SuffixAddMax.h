#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

// A row of numbers that takes "add v to every entry from i on" and answers the largest entry
// from i on, or the first there reaching a threshold, each in logarithmic time: a segment tree
// whose nodes hold their subtree's largest entry plus what was added to the whole subtree.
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
        // The entries from `first` on are its leaf and every right sibling on the way up.
        std::size_t p = first + size_;
        apply(p, v);
        for (; p > 1; p /= 2) {
            if ((p & 1u) == 0) {
                apply(p + 1, v);
            }
            node_[p / 2] = std::max(node_[p & ~std::size_t{1}], node_[p | 1u]) + added_[p / 2];
        }
    }

    // The largest entry from `first` on; far below zero when there is none.
    int32_t maxFrom(std::size_t first) const { return maxFrom(1, 0, size_, first, 0); }

    // The first entry from `first` on that is at least `threshold`; the largest size_t when
    // there is none.
    std::size_t firstAtLeast(std::size_t first, int32_t threshold) const {
        return firstAtLeast(1, 0, size_, first, threshold, 0);
    }

  private:
    // Padding entries stay far below any real one, whatever is added to them.
    static constexpr int32_t kNone = std::numeric_limits<int32_t>::min() / 2;

    // Node p covers the entries [low, high); `above` is what p's ancestors added to it.
    int32_t maxFrom(std::size_t p, std::size_t low, std::size_t high, std::size_t first,
                    int32_t above) const {
        if (high <= first) {
            return kNone;
        }
        if (low >= first) {
            return node_[p] + above;
        }
        const std::size_t mid = (low + high) / 2;
        above += added_[p];
        return std::max(maxFrom(2 * p, low, mid, first, above),
                        maxFrom(2 * p + 1, mid, high, first, above));
    }

    // A node wholly from `first` on whose largest entry reaches the threshold holds an answer,
    // so only the path along `first` is ever left without one.
    std::size_t firstAtLeast(std::size_t p, std::size_t low, std::size_t high, std::size_t first,
                             int32_t threshold, int32_t above) const {
        if (high <= first || node_[p] + above < threshold) {
            return std::numeric_limits<std::size_t>::max();
        }
        if (p >= size_) {
            return low;
        }
        const std::size_t mid = (low + high) / 2;
        above += added_[p];
        const std::size_t left = firstAtLeast(2 * p, low, mid, first, threshold, above);
        return left != std::numeric_limits<std::size_t>::max()
                   ? left
                   : firstAtLeast(2 * p + 1, mid, high, first, threshold, above);
    }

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
