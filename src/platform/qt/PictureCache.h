#pragma once

#include <QImage>
#include <cstddef>
#include <functional>
#include <unordered_map>

#include "platform/qt/PictureKey.h"

namespace platform::qt {

// Pictures of small shapes, by what they show. Qt's antialiased rasterizer spends far more
// on a ball or a hand than finding and blending a picture of it (in the application some
// 90 000 instructions a ball against 18 000), and from frame to frame these shapes only move.
class PictureCache {
  public:
    // The calling thread's own: painting into a QImage may happen off the GUI thread.
    static PictureCache& forThisThread();

    // The picture kept for `key`, painted by `paint` the first time it is asked for.
    const QImage& picture(const PictureKey& key, const std::function<QImage()>& paint);

  private:
    // Every ball colour in each of its places within a pixel, with hands and a juggler's
    // joints: a pattern of many balls at one zoom (small pictures, a kilobyte or two each).
    static constexpr std::size_t kMaxPictures = 4096;
    // Large pictures (a ball 200 pixels across, in each of its places within a pixel) would
    // reach hundreds of megabytes by count alone.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    std::unordered_map<PictureKey, QImage, PictureKey::Hash> pictures_;
    qsizetype bytes_ = 0;
};

}  // namespace platform::qt
