#include "platform/qt/LayerCache.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace platform::qt {

LayerCache& LayerCache::forThisThread() {
    thread_local LayerCache cache;
    return cache;
}

const QImage* LayerCache::find(const Key& key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key) {
            return &entry.layer;
        }
    }
    return nullptr;
}

bool LayerCache::keep(const Key& key, QImage layer) {
    std::erase_if(entries_, [&](const Entry& entry) { return entry.key.owner == key.owner; });
    if (layer.sizeInBytes() > kMaxBytes) {
        return false;
    }
    const auto bytes = [&] {
        return std::accumulate(
            entries_.begin(), entries_.end(), layer.sizeInBytes(),
            [](qsizetype sum, const Entry& e) { return sum + e.layer.sizeInBytes(); });
    };
    while (!entries_.empty() && (entries_.size() >= kMaxLayers || bytes() > kMaxBytes)) {
        entries_.erase(entries_.begin());
    }
    entries_.push_back(Entry{key, std::move(layer)});
    return true;
}

void LayerCache::clear() {
    entries_.clear();
}

}  // namespace platform::qt
