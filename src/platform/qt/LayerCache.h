#pragma once

#include <QImage>
#include <QTransform>
#include <cstdint>
#include <vector>

namespace platform::qt {

// Layers a view paints whole and then only copies back: the Diagram's page, whose curves
// cost Qt far more to stroke again under a moving cursor than to copy, and the document
// view's white page and guide lines under the balls. One layer an owner, replaced when its
// version or its place on the device changes.
class LayerCache {
  public:
    // The calling thread's own, as the pictures are.
    static LayerCache& forThisThread();

    struct Key {
        const void* owner = nullptr;
        std::uint64_t version = 0;
        QTransform viewToDevice;  // what the layer's pixels were painted through
        QRect pixels;             // the device pixels it covers
        double devicePixelRatio = 1.0;
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        friend bool operator==(const Key&, const Key&) = default;
    };

    struct Layer {
        QImage image;
        // For each row, the first of the run of identical rows it belongs to: a page is
        // mostly rows alike (white, a guide line across), and copying a tall strip from one
        // row kept in the cache costs no more than filling it.
        std::vector<int> firstAlike;
    };

    // The layer kept for `key`, or null. The pointer holds until the next keep() or clear().
    const Layer* find(const Key& key) const;
    // Keeps `layer` as its owner's one layer; false, keeping nothing, where it is too large.
    bool keep(const Key& key, QImage layer);
    void clear();

  private:
    // A full-HD document window is 8 MB, on a screen of double density 32.
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;
    static constexpr std::size_t kMaxLayers = 8;

    struct Entry {
        Key key;
        Layer layer;
    };
    std::vector<Entry> entries_;  // the most recently kept last
};

}  // namespace platform::qt
