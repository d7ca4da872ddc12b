#include "platform/qt/LayerCache.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using platform::qt::LayerCache;

LayerCache::Key keyFor(const void* owner, std::uint64_t version, int side = 8) {
    return LayerCache::Key{owner,        version,
                           QTransform(), QRect(0, 0, side, side),
                           1.0,          QImage::Format_ARGB32_Premultiplied};
}

QImage layerOf(int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// One layer an owner, a few owners, and nothing so large that it would crowd out the rest.
TEST(LayerCache, KeepsTheLatestLayerOfTheLatestOwnersWithinItsBounds) {
    LayerCache cache;
    const int owners[10] = {};
    for (const int& owner : owners) {
        EXPECT_TRUE(cache.keep(keyFor(&owner, 1), layerOf(8)));
    }
    EXPECT_EQ(cache.find(keyFor(&owners[0], 1)), nullptr);  // the oldest owners gave way
    EXPECT_EQ(cache.find(keyFor(&owners[1], 1)), nullptr);
    ASSERT_NE(cache.find(keyFor(&owners[2], 1)), nullptr);
    ASSERT_NE(cache.find(keyFor(&owners[5], 1)), nullptr);

    // A new version replaces the owner's layer; one drawn on other pixels is another layer.
    EXPECT_TRUE(cache.keep(keyFor(&owners[5], 2), layerOf(8)));
    EXPECT_EQ(cache.find(keyFor(&owners[5], 1)), nullptr);
    EXPECT_NE(cache.find(keyFor(&owners[5], 2)), nullptr);
    EXPECT_EQ(cache.find(keyFor(&owners[5], 2, 9)), nullptr);

    const int huge = 0;
    EXPECT_FALSE(cache.keep(keyFor(&huge, 1, 4100), layerOf(4100)));  // over 64 MB
    EXPECT_EQ(cache.find(keyFor(&huge, 1, 4100)), nullptr);
    EXPECT_NE(cache.find(keyFor(&owners[5], 2)), nullptr);
}

}  // namespace

namespace {

// Rows alike are copied from the first of their run, which stays in the cache.
TEST(LayerCache, EachRowPointsToTheFirstOfItsRunOfRowsAlike) {
    QImage page = layerOf(6);
    page.setPixel(2, 3, qRgb(200, 200, 200));  // a line across row 3 only
    LayerCache cache;
    const int owner = 0;
    ASSERT_TRUE(cache.keep(keyFor(&owner, 1, 6), page));
    const LayerCache::Layer* kept = cache.find(keyFor(&owner, 1, 6));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->firstAlike, (std::vector<int>{0, 0, 0, 3, 4, 4}));
}

}  // namespace
