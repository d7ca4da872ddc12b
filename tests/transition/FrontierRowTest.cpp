#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "transition/FrontierRow.h"

// Random adds, moves of the frontier and the start, and queries, each answered by a plain row
// as well: a row whose entries rise by 2 from a random index on, the frontier moved only where
// the entries past it rise.
TEST(FrontierRow, AnswersAsAPlainRow) {
    std::mt19937 random(7);
    for (int run = 0; run < 200; ++run) {
        const int32_t size = std::uniform_int_distribution<int32_t>(1, 40)(random);
        const int32_t risingFrom = std::uniform_int_distribution<int32_t>(0, size - 1)(random);
        std::vector<int32_t> plain(static_cast<std::size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            plain[static_cast<std::size_t>(i)] =
                i <= risingFrom ? std::uniform_int_distribution<int32_t>(-20, 20)(random)
                                : plain[static_cast<std::size_t>(i - 1)] + 2;
        }
        FrontierRow row;
        row.assign(plain, 2);
        auto anyIndex = [&](int32_t from) {
            return std::uniform_int_distribution<int32_t>(from, size - 1)(random);
        };
        row.moveFrontier(anyIndex(std::max(0, risingFrom - 1)));
        for (int step = 0; step < 60; ++step) {
            const int what = std::uniform_int_distribution<int>(0, 3)(random);
            if (what == 0) {
                // Only where the entries past it still rise, as the row asks.
                int32_t settled = 0;
                for (int32_t i = 1; i < size; ++i) {
                    if (plain[static_cast<std::size_t>(i)] !=
                        plain[static_cast<std::size_t>(i - 1)] + 2) {
                        settled = i;
                    }
                }
                const int32_t to = anyIndex(settled - 1);
                row.moveFrontier(to);
            } else if (what == 1) {
                const int32_t first =
                    std::uniform_int_distribution<int32_t>(0, row.frontier() + 1)(random);
                const int32_t v = std::uniform_int_distribution<int32_t>(-3, 3)(random);
                row.addFrom(first, v);
                for (int32_t i = first; i < size; ++i) {
                    plain[static_cast<std::size_t>(i)] += v;
                }
            } else {
                // Queries from the start, moved now and then.
                if (what == 2) {
                    row.setStart(
                        std::uniform_int_distribution<int32_t>(0, row.frontier() + 1)(random));
                }
                const auto from = plain.begin() + row.start();
                EXPECT_EQ(row.maxFromStart(), from == plain.end()
                                                  ? FrontierRow::kBelow
                                                  : *std::max_element(from, plain.end()));
                const int32_t threshold = std::uniform_int_distribution<int32_t>(-30, 120)(random);
                const auto found =
                    std::find_if(from, plain.end(), [&](int32_t v) { return v >= threshold; });
                EXPECT_EQ(row.firstAtLeast(threshold),
                          found == plain.end() ? FrontierRow::kNone
                                               : static_cast<std::size_t>(found - plain.begin()))
                    << "run " << run << " step " << step;
            }
        }
    }
}
