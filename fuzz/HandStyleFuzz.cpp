// Any text: refused as a hand style with a reason, or a style whose text reads back as the
// same style, and in which classic, synchronous, multiplex and mixed patterns are laid out
// with finite positions that repeat with the loop.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "notation/HandStyle.h"
#include "notation/SiteSwap.h"

namespace {

void checkLayout(const std::string& sequence, const HandStyle& style) {
    Result<std::shared_ptr<SiteSwap>> read = SiteSwap::read(sequence, style);
    FUZZ_CHECK(read, sequence + " refused in the style: " + read.why());
    SiteSwap& p = *read.value();
    const float length = p.endLoop() - p.startLoop();
    FUZZ_CHECK(length > 0, sequence + ": empty loop");
    // Times that add to a loop exactly, so that only the layout can differ.
    for (const float t :
         {p.startLoop(), std::trunc(p.startLoop() + length / 3) + 0.5f, p.endLoop() - 1}) {
        p.computePointsAtTime(t);
        Point balls[8];
        for (int32_t b = 0; b < p.numberOfBalls() && b < 8; ++b) {
            balls[b] = p.pointForBallNumber(b);
            FUZZ_CHECK(std::isfinite(balls[b].x) && std::isfinite(balls[b].y),
                       sequence + ": ball " + std::to_string(b) + " not finite");
        }
        p.computePointsAtTime(t + length);
        for (int32_t b = 0; b < p.numberOfBalls() && b < 8; ++b) {
            FUZZ_CHECK(p.pointForBallNumber(b) == balls[b],
                       sequence + ": ball " + std::to_string(b) + " not where it is a loop later");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::currentInput() = text;
    const Result<HandStyle> style = HandStyle::parse(text);
    if (!style) {
        FUZZ_CHECK(!style.why().empty(), "refused without a reason");
        return 0;
    }
    const std::string written = style->text();
    const Result<HandStyle> again = HandStyle::parse(written);
    FUZZ_CHECK(again, "its text '" + written + "' is refused: " + again.why());
    FUZZ_CHECK(again.value() == style.value(), "its text '" + written + "' reads otherwise");
    FUZZ_CHECK(again->text() == written, "its text changes: '" + written + "'");
    for (const char* sequence : {"3", "531", "(4,2x)*", "24[54]", "41x(4x,3)", "R3L3"}) {
        checkLayout(sequence, style.value());
    }
    return 0;
}
