#include "platform/qt/Damage.h"

#include <gtest/gtest.h>

#include <QRegion>
#include <random>
#include <vector>

namespace {

TEST(Damage, MergesOverlappingMarksOnlyWhenTheMergeIsNoLarger) {
    struct Case {
        const char* what;
        std::vector<QRect> pending;
        QRect added;
        std::vector<QRect> expected;
    };
    const std::vector<Case> cases = {
        {"first", {}, QRect(0, 0, 30, 30), {QRect(0, 0, 30, 30)}},
        {"a ball's step", {QRect(0, 0, 30, 30)}, QRect(10, 10, 30, 30), {QRect(0, 0, 40, 40)}},
        {"a long step",
         {QRect(0, 0, 30, 30)},
         QRect(25, 25, 30, 30),
         {QRect(0, 0, 30, 30), QRect(25, 25, 30, 30)}},
        {"touching only",
         {QRect(0, 0, 30, 30)},
         QRect(30, 0, 30, 30),
         {QRect(0, 0, 30, 30), QRect(30, 0, 30, 30)}},
        {"inside", {QRect(0, 0, 100, 100)}, QRect(10, 10, 5, 5), {QRect(0, 0, 100, 100)}},
        {"a thin strip through",
         {QRect(0, 0, 30, 30)},
         QRect(14, -100, 2, 300),
         {QRect(0, 0, 30, 30), QRect(14, -100, 2, 300)}},
        {"grown into the next",
         {QRect(0, 0, 30, 30), QRect(35, 0, 30, 30)},
         QRect(20, 0, 30, 30),
         {QRect(0, 0, 65, 30)}},
    };
    for (const Case& c : cases) {
        std::vector<QRect> pending = c.pending;
        platform::qt::addDamage(pending, c.added);
        EXPECT_EQ(pending, c.expected) << c.what;
    }
}

TEST(Damage, MergedMarksCoverEveryMarkAndPaintNoMoreThanTheMarksApart) {
    std::mt19937 random(15);
    std::uniform_int_distribution<int> place(0, 200);
    std::uniform_int_distribution<int> side(1, 40);
    for (int round = 0; round < 200; ++round) {
        std::vector<QRect> pending;
        QRegion marked;
        long long apart = 0;
        for (int i = 0; i < 16; ++i) {
            const QRect r(place(random), place(random), side(random), side(random));
            marked += r;
            apart += static_cast<long long>(r.width()) * r.height();
            platform::qt::addDamage(pending, r);
        }
        QRegion given;
        long long area = 0;
        for (const QRect& r : pending) {
            given += r;
            area += static_cast<long long>(r.width()) * r.height();
        }
        ASSERT_TRUE((marked - given).isEmpty()) << "round " << round;
        ASSERT_LE(area, apart) << "round " << round;
    }
}
// A few marks go to Qt as they are; many (a 35-ball pattern's) as the one rectangle that
// holds them all.
TEST(Damage, ManyMarksAreGivenAsTheirBoundingRectangle) {
    std::vector<QRect> pending;
    for (int i = 0; i < static_cast<int>(platform::qt::kManyRects); ++i) {
        pending.emplace_back(i * 40, i * 10, 30, 30);
    }
    EXPECT_EQ(platform::qt::damageToGive(pending), pending);
    pending.emplace_back(-20, 500, 30, 30);
    const std::vector<QRect> given = platform::qt::damageToGive(pending);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], QRect(QPoint(-20, 0), QPoint(14 * 40 + 29, 529)));
}

// The window's pending damage gives what the merged marks would: the few as merged, the many
// as the rectangle holding every mark, and nothing once taken.
TEST(Damage, PendingMarksGiveWhatTheMergedMarksWould) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> place(0, 1000);
    std::uniform_int_distribution<int> side(1, 40);
    platform::qt::Damage damage;
    for (const int marks : {3, 15, 16, 70}) {
        std::vector<QRect> merged;
        QRect bounding;
        for (int i = 0; i < marks; ++i) {
            const QRect r(place(random), place(random), side(random), side(random));
            platform::qt::addDamage(merged, r);
            bounding = bounding.united(r);
            damage.add(r);
        }
        const std::vector<QRect> given = damage.take();
        if (merged.size() > platform::qt::kManyRects) {
            EXPECT_EQ(given, std::vector<QRect>{bounding}) << marks << " marks";
        } else {
            EXPECT_EQ(given, merged) << marks << " marks";
        }
        EXPECT_TRUE(damage.empty());
        EXPECT_TRUE(damage.take().empty());
    }
}

}  // namespace
