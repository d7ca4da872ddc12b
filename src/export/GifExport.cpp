#include "export/GifExport.h"

#include <QImage>
#include <QPainter>

#include <cmath>

#include "export/GifWriter.h"
#include "platform/qt/ViewPainting.h"

void paintScene(SceneRenderer& scene, QImage& image) {
    QPainter painter(&image);
    platform::qt::paintView(scene.view(), painter, image.height());
}

namespace {

// The frames of the scene loaded for the request: one loop, or the hand-over it asks for.
Result<ExportEnd> writeGif(SceneRenderer& scene, const GifExport& request, const std::string& path,
                           const ExportProgress& progress) {
    const RenderSettings& s = request.settings;
    if (!request.then) {
        if (const Result<> fits = scene.checkLoop(); !fits) {
            return Refusal{fits.why()};
        }
    }
    QImage image(s.width, s.height, QImage::Format_RGB32);
    GifWriter gif;
    const int delay = std::max(1, static_cast<int>(std::lround(100.0 / s.fps)));
    if (const Result<> opened = gif.open(path, s.width, s.height, delay, sceneColors(scene.view()));
        !opened) {
        return Refusal{opened.why()};
    }
    const std::vector<float> times = request.then ? std::vector<float>{} : scene.loopTimes();
    const int total = request.then ? -1 : static_cast<int>(times.size());
    Result<> written;
    bool cancelled = false;
    auto addFrame = [&]() {
        if (!written || cancelled) {
            return;
        }
        paintScene(scene, image);
        written = gif.addFrame(reinterpret_cast<const uint32_t*>(image.constBits()),
                               static_cast<int>(image.bytesPerLine() / 4));
        if (written && progress && !progress(gif.frameCount(), total)) {
            cancelled = true;
        }
    };
    if (request.then) {
        if (const Result<> played = scene.playHandOver(*request.then, request.switchAt, addFrame);
            !played) {
            return Refusal{played.why()};
        }
    } else {
        for (const float t : times) {
            scene.showAt(t);
            addFrame();
        }
    }
    // An unfinished writer removes its partial file when it goes out of scope.
    if (!written) {
        return Refusal{written.why()};
    }
    if (cancelled) {
        return ExportEnd::Cancelled;
    }
    if (const Result<> finished = gif.finish(); !finished) {
        return Refusal{finished.why()};
    }
    return ExportEnd::Written;
}

}  // namespace

Result<ExportEnd> exportGif(const GifExport& request, const std::string& path,
                            const ExportProgress& progress) {
    SceneRenderer scene(request.settings);
    if (const Result<> loaded = scene.load(request.sequence); !loaded) {
        return Refusal{loaded.why()};
    }
    if (request.then) {
        if (const auto next = readSiteSwap(*request.then); !next) {
            return Refusal{next.why()};
        }
    }
    return writeGif(scene, request, path, progress);
}

Result<ExportEnd> exportRoutineGif(std::vector<RoutineEntry> routine,
                                   const RenderSettings& settings, const std::string& path,
                                   const ExportProgress& progress) {
    SceneRenderer scene(settings);
    if (const Result<> loaded = scene.loadRoutine(std::move(routine)); !loaded) {
        return Refusal{loaded.why()};
    }
    return writeGif(scene, GifExport{"", settings, std::nullopt, std::nullopt}, path, progress);
}
