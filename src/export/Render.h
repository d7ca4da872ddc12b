#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Result.h"
#include "transition/RoutineEntry.h"
#include "view/JuggleView.h"

// Drives an offscreen JuggleView (one that tells no panel of itself) through the frames of an
// export: the same clock, hand-over and painting code as a document window, with no window and no
// timer.
struct RenderSettings {
    int width = 480;
    int height = 360;
    std::optional<float> unitSide;           // none: zoom to fit
    float speed = JuggleView::kNormalSpeed;  // time units per frame at 50 frames a second
    int fps = 50;
    JuggleView::HandOver handOver = JuggleView::HandOver::Glide;
    std::string style;     // the hand style's text for every siteswap shown; empty: the default
    bool juggler = false;  // the juggler figure behind the balls
};

class SceneRenderer {
  public:
    explicit SceneRenderer(const RenderSettings& settings);

    // Installs a siteswap (zoomed as the settings say), or says why it is no siteswap.
    Result<> load(const std::string& sequence);
    // Installs a routine the same way, or says why it is none; its loop is one pass.
    Result<> loadRoutine(std::vector<RoutineEntry> entries);

    // Shows the pattern at time t, with positions computed as a frame update would.
    void showAt(float t);

    // The most frames an export holds: 10 minutes at 50 frames a second. A slow speed at a
    // high frame rate, or a late switch, would otherwise run on for hours.
    static constexpr long kMaxFrames = 30000;

    // Time units that pass between two frames of the export.
    float frameStep() const;
    // Frames in one loop of the loaded siteswap, as loopTimes() gives them.
    long loopFrameCount() const;
    // Refused, saying why, when one loop takes more than kMaxFrames frames.
    Result<> checkLoop() const;
    // Frame times of exactly one loop, from startLoop up to (not including) endLoop,
    // evenly spaced so that the frame after the last is the first again.
    std::vector<float> loopTimes() const;

    // Plays the loaded siteswap, chooses `next` at `switchAt` (default: the start of the
    // loop) and runs the hand-over through the transition; each frame goes to `frame`.
    // Ends after one loop of `next`. Refused, with no frame, if `next` is no siteswap, if
    // the clip would take more than kMaxFrames frames or the float clock cannot take its
    // steps up to the time it needs; refused as soon as the hand-over passes kMaxFrames.
    Result<> playHandOver(const std::string& next, std::optional<float> switchAt,
                          const std::function<void()>& frame);

    void paint(platform::Painter& painter);
    JuggleView& view() { return *view_; }
    const RenderSettings& settings() const { return settings_; }

  private:
    void applyZoom();
    // Start and length of the loop an animation shows.
    std::pair<double, double> loopSpan() const;
    void stepBy(float amount);

    RenderSettings settings_;
    std::unique_ptr<JuggleView> view_;
};

// The siteswap a string reads as, laid out in the hand style `style` (a HandStyle's text),
// or a sentence that names the string or the style and says why not.
Result<std::shared_ptr<SiteSwap>> readSiteSwap(const std::string& sequence,
                                               const std::string& style = {});

// 0xRRGGBB of the colours a frame is painted with: the palette a GIF keeps exactly.
std::vector<uint32_t> sceneColors(const JuggleView& view);
