#include "platform/qt/PictureCache.h"

#include <utility>

namespace platform::qt {

PictureCache& PictureCache::forThisThread() {
    thread_local PictureCache cache;
    return cache;
}

const QImage& PictureCache::picture(const PictureKey& key, const std::function<QImage()>& paint) {
    auto kept = pictures_.find(key);
    if (kept == pictures_.end()) {
        QImage painted = paint();
        if (pictures_.size() >= kMaxPictures || bytes_ + painted.sizeInBytes() > kMaxBytes) {
            pictures_.clear();  // a zoom moving on; the pictures come back as they are drawn
            bytes_ = 0;
        }
        bytes_ += painted.sizeInBytes();
        kept = pictures_.emplace(key, std::move(painted)).first;
    }
    return kept->second;
}

}  // namespace platform::qt
