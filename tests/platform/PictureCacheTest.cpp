#include "platform/qt/PictureCache.h"

#include <gtest/gtest.h>

#include <QImage>

#include "view/JuggleView.h"

namespace {

using platform::qt::PictureCache;
using platform::qt::PictureKey;

// A pattern with a ball of every colour, zoomed out so that the balls are small, shows each
// colour at every place within a pixel within a few seconds: the pictures of one zoom must
// all stay, or every frame paints some of them again.
TEST(PictureCache, KeepsEveryPictureOfOneZoomWithBallsOfEveryColour) {
    PictureCache cache;
    int painted = 0;
    const auto paint = [&painted] {
        ++painted;
        return QImage(18, 18, QImage::Format_ARGB32_Premultiplied);
    };
    std::vector<PictureKey> keys;
    for (const platform::Color& color : JuggleView::ballColors()) {
        for (int x = 0; x < PictureKey::kPhases; ++x) {
            for (int y = 0; y < PictureKey::kPhases; ++y) {
                PictureKey key;
                key.figures[0] = key.figures[1] = 30.0;
                key.pixelsPerUnitX = 0.5;
                key.pixelsPerUnitY = -0.5;
                key.color = QColor::fromRgbF(color.red, color.green, color.blue).rgba();
                key.phase = QPoint(x, y);
                keys.push_back(key);
                key.shape = PictureKey::Shape::arc;  // the hands' arcs come and go alike
                keys.push_back(key);
            }
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const PictureKey& key : keys) {
            cache.picture(key, paint);
        }
    }
    EXPECT_EQ(painted, static_cast<int>(keys.size()));
}

}  // namespace
