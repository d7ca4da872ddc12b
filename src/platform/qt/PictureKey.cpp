#include "platform/qt/PictureKey.h"

#include <bit>
#include <cstdint>

namespace platform::qt {

namespace {

// The bits of a figure, with 0 and -0 (equal keys) alike.
std::uint64_t bitsOf(double figure) {
    return figure == 0.0 ? 0 : std::bit_cast<std::uint64_t>(figure);
}

}  // namespace

// Found for every shape drawn from a picture, each frame: a multiply per figure and a final
// mix, so that the low bits the table masks depend on all of them.
std::size_t PictureKey::Hash::operator()(const PictureKey& key) const {
    std::uint64_t hash = static_cast<std::uint64_t>(key.shape);
    const auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x9e3779b97f4a7c15ULL;
        hash ^= hash >> 29;
    };
    for (const double figure : key.figures) {
        mix(bitsOf(figure));
    }
    mix(bitsOf(key.pixelsPerUnitX));
    mix(bitsOf(key.pixelsPerUnitY));
    mix(bitsOf(key.devicePixelRatio));
    mix(bitsOf(key.lineWidth));
    mix(key.color);
    mix(static_cast<std::uint64_t>(key.phase.x() * kPhases + key.phase.y()));
    hash ^= hash >> 32;
    hash *= 0xbf58476d1ce4e5b9ULL;
    hash ^= hash >> 31;
    return static_cast<std::size_t>(hash);
}

}  // namespace platform::qt
