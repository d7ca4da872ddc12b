#include "platform/qt/LayerCache.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

namespace platform::qt {

LayerCache& LayerCache::forThisThread() {
    thread_local LayerCache cache;
    return cache;
}

const LayerCache::Layer* LayerCache::find(const Key& key) const {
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
            [](qsizetype sum, const Entry& e) { return sum + e.layer.image.sizeInBytes(); });
    };
    while (!entries_.empty() && (entries_.size() >= kMaxLayers || bytes() > kMaxBytes)) {
        entries_.erase(entries_.begin());
    }
    std::vector<int> firstAlike(static_cast<std::size_t>(std::max(layer.height(), 0)));
    const auto rowBytes =
        static_cast<std::size_t>(layer.width()) * static_cast<std::size_t>(layer.depth() / 8);
    for (int y = 1; y < layer.height(); ++y) {
        const int first = firstAlike[static_cast<std::size_t>(y - 1)];
        const bool alike =
            std::memcmp(layer.constScanLine(y), layer.constScanLine(first), rowBytes) == 0;
        firstAlike[static_cast<std::size_t>(y)] = alike ? first : y;
    }
    entries_.push_back(Entry{key, Layer{std::move(layer), std::move(firstAlike)}});
    return true;
}

void LayerCache::clear() {
    entries_.clear();
}

}  // namespace platform::qt
