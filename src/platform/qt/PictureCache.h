#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/qt/PictureKey.h"

namespace platform::qt {

// Pictures of small shapes, by what they show. Qt's antialiased rasterizer spends far more
// on a ball or a hand than finding and blending a picture of it (in the application some
// 90 000 instructions a ball against 18 000), and from frame to frame these shapes only move.
class PictureCache {
  public:
    PictureCache();

    // The calling thread's own: painting into a QImage may happen off the GUI thread.
    static PictureCache& forThisThread();

    // The picture kept for `key`, painted by `paint` (returning a QImage) the first time it
    // is asked for. The reference holds until the next call.
    template <class Paint>
    const QImage& picture(const PictureKey& key, const Paint& paint) {
        const std::size_t hash = PictureKey::Hash{}(key);
        if (const QImage* kept = find(key, hash)) {
            return *kept;
        }
        return keep(key, hash, paint());
    }

  private:
    // Every ball colour in each of its places within a pixel, with hands and a juggler's
    // joints: a pattern of many balls at one zoom (small pictures, a kilobyte or two each).
    static constexpr std::size_t kMaxPictures = 4096;
    // Large pictures (a ball 200 pixels across, in each of its places within a pixel) would
    // reach hundreds of megabytes by count alone.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    // A flat table, probed linearly, at most half full: each frame finds its pictures after
    // 20 ms of other work, with the caches cold, and a lookup here touches a slot or two side
    // by side and then its picture, where a node-based map walks a chain of scattered nodes.
    static constexpr std::size_t kSlots = 2 * kMaxPictures;
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t entry = kEmpty;  // into entries_
    };
    struct Entry {
        PictureKey key;
        QImage picture;
    };

    const QImage* find(const PictureKey& key, std::size_t hash) const;
    const QImage& keep(const PictureKey& key, std::size_t hash, QImage painted);
    void clear();

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    qsizetype bytes_ = 0;
};

}  // namespace platform::qt
