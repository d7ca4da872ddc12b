#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"
#include "export/Render.h"

// One animated GIF of a siteswap, painted as the application paints it: exactly one loop,
// or, with `then`, the siteswap, the hand-over and one loop of the next.
struct GifExport {
    std::string sequence;
    RenderSettings settings;
    std::optional<std::string> then;
    std::optional<float> switchAt;
};

// Reports frames done and the total (-1 while unknown); returning false cancels.
using ExportProgress = std::function<bool(int done, int total)>;

// How an export that nothing refused ended: the file written whole, or cancelled through
// the progress report with nothing written.
enum class ExportEnd { Written, Cancelled };

// Writes the file whole or not at all: a refusal (an invalid siteswap, a failed write) and a
// cancel leave nothing at `path`.
Result<ExportEnd> exportGif(const GifExport& request, const std::string& path,
                            const ExportProgress& progress);

// One pass of a routine, written as exportGif writes.
Result<ExportEnd> exportRoutineGif(std::vector<RoutineEntry> routine,
                                   const RenderSettings& settings, const std::string& path,
                                   const ExportProgress& progress);

// Paints the scene into the image through the window's own painting code.
class QImage;
void paintScene(SceneRenderer& scene, QImage& image);
