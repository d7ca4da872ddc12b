#include "platform/qt/PictureCache.h"

#include <algorithm>
#include <utility>

namespace platform::qt {

PictureCache::PictureCache() : slots_(kSlots) {
    static_assert((kSlots & (kSlots - 1)) == 0, "slots are found by masking the hash");
}

PictureCache& PictureCache::forThisThread() {
    thread_local PictureCache cache;
    return cache;
}

void PictureCache::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    entries_.clear();
    bytes_ = 0;
}

const QImage* PictureCache::find(const PictureKey& key, std::size_t hash) const {
    for (std::size_t at = hash & (kSlots - 1); slots_[at].entry != kEmpty;
         at = (at + 1) & (kSlots - 1)) {
        const Slot& slot = slots_[at];
        if (slot.hash == hash && entries_[slot.entry].key == key) {
            return &entries_[slot.entry].picture;
        }
    }
    return nullptr;
}

const QImage& PictureCache::keep(const PictureKey& key, std::size_t hash, QImage painted) {
    if (entries_.size() >= kMaxPictures || bytes_ + painted.sizeInBytes() > kMaxBytes) {
        clear();  // a zoom moving on; the pictures come back as they are drawn
    }
    std::size_t at = hash & (kSlots - 1);
    while (slots_[at].entry != kEmpty) {
        at = (at + 1) & (kSlots - 1);
    }
    bytes_ += painted.sizeInBytes();
    slots_[at] = Slot{hash, static_cast<std::uint32_t>(entries_.size())};
    entries_.push_back(Entry{key, std::move(painted)});
    return entries_.back().picture;
}

}  // namespace platform::qt
