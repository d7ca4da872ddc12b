// One frame of the animation view: the frame update (clock, pattern evaluation, damage
// marks), painting a 640 x 480 frame into an image, and a 1920 x 1080 frame painted in full
// and clipped to one frame's damage; all far below the 20 ms frame.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/Damage.h"
#include "platform/qt/LayerCache.h"
#include "platform/qt/ViewPainting.h"
#include "view/DiagramView.h"
#include "view/JuggleView.h"

namespace {

class BenchTimer final : public platform::Timer {
  public:
    void invalidate() override {}
    bool isValid() const override { return true; }
};

const char* const kSequences[] = {"5", "95551", "55rrq555", "12,"};

void BM_FrameUpdate(benchmark::State& state) {
    JuggleView view(Rect{{0, 0}, 640, 480});
    view.setPattern(SiteSwap::initWithSequence(kSequences[state.range(0)]));
    view.setIsPlaying(true);
    const BenchTimer tick;
    for (auto _ : state) {
        view.nextFrame(&tick);
        benchmark::DoNotOptimize(view.marks().data());
        view.clearMarks();  // the display pass would
    }
    state.SetLabel(kSequences[state.range(0)]);
}
BENCHMARK(BM_FrameUpdate)->DenseRange(0, 3);

void BM_PaintFrame(benchmark::State& state) {
    JuggleView view(Rect{{0, 0}, 640, 480});
    view.setPattern(SiteSwap::initWithSequence(kSequences[state.range(0)]));
    for (int i = 0; i < 50; ++i) {
        view.incrementTime();
    }
    view.nextFrame();
    QImage image(640, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        platform::qt::paintView(view, painter, 480.0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kSequences[state.range(0)]);
}
BENCHMARK(BM_PaintFrame)->DenseRange(0, 3);

// A full-HD window: the whole frame, as after a resize or an expose, and one frame's
// damage alone, clipped to its rectangles in pixels as the window's paint event is.
constexpr int kWide = 1920;
constexpr int kHigh = 1080;

JuggleView& playingHdView(std::unique_ptr<JuggleView>& owned, int sequence, bool juggler = false) {
    owned = std::make_unique<JuggleView>(Rect{{0, 0}, kWide, kHigh});
    owned->setShowsJuggler(juggler);
    owned->setPattern(SiteSwap::initWithSequence(kSequences[sequence]));
    owned->setIsPlaying(true);
    const BenchTimer tick;
    for (int i = 0; i < 50; ++i) {
        owned->nextFrame(&tick);
    }
    owned->clearMarks();
    return *owned;
}

void BM_Paint1920Full(benchmark::State& state) {
    std::unique_ptr<JuggleView> owned;
    JuggleView& view = playingHdView(owned, static_cast<int>(state.range(0)));
    QImage image(kWide, kHigh, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        platform::qt::paintView(view, painter, kHigh);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(kSequences[state.range(0)]);
}
BENCHMARK(BM_Paint1920Full)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Paints `view` into `image` only inside `damage`, as the window's paint event does; the
// pixels repainted.
double paintDamageOnly(JuggleView& view, QImage& image, const QRegion& damage) {
    QPainter painter(&image);
    painter.setClipRegion(damage);
    platform::qt::paintView(view, painter, image.height(), &damage);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
    double pixels = 0;
    for (const QRect& r : damage) {
        pixels += static_cast<double>(r.width()) * r.height();
    }
    return pixels;
}

void paintDamage(benchmark::State& state, bool juggler) {
    std::unique_ptr<JuggleView> owned;
    JuggleView& view = playingHdView(owned, static_cast<int>(state.range(0)), juggler);
    QImage image(kWide, kHigh, QImage::Format_RGB32);
    const BenchTimer tick;
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.nextFrame(&tick);
        QRegion damage;
        for (const Rect& mark : view.marks()) {
            damage += platform::qt::pixelRectForViewRect(view, mark, kHigh);
        }
        view.clearMarks();
        state.ResumeTiming();
        pixels += paintDamageOnly(view, image, damage);
    }
    state.counters["damage_px"] =
        benchmark::Counter(pixels / static_cast<double>(state.iterations()));
    state.SetLabel(kSequences[state.range(0)]);
}

void BM_Paint1920Damage(benchmark::State& state) {
    paintDamage(state, false);
}
BENCHMARK(BM_Paint1920Damage)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The same with the juggler shown: its arms' damage and the body and head where that damage
// crosses them.
void BM_Paint1920DamageJuggler(benchmark::State& state) {
    paintDamage(state, true);
}
BENCHMARK(BM_Paint1920DamageJuggler)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The document window's size with 35 balls (and the juggler or not), one frame's damage as
// the window gives it to Qt: past kManyRects marks their bounding rectangle (0), or every
// mark merged where that paints no more, as a region (1).
void BM_PaintManyBalls(benchmark::State& state) {
    const bool bounding = state.range(0) == 0;
    const bool juggler = state.range(1) == 1;
    constexpr int kDocWide = 440;
    constexpr int kDocHigh = 500;
    JuggleView view(Rect{{0, 0}, kDocWide, kDocHigh});
    view.setShowsJuggler(juggler);
    view.setPattern(SiteSwap::initWithSequence("37,35,33,"));
    view.zoomToFit();
    view.setIsPlaying(true);
    const BenchTimer tick;
    for (int i = 0; i < 200; ++i) {
        view.nextFrame(&tick);
    }
    view.clearMarks();
    QImage image(kDocWide, kDocHigh, QImage::Format_RGB32);
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.nextFrame(&tick);
        state.ResumeTiming();
        platform::qt::Damage given;
        std::vector<QRect> merged;
        for (const Rect& mark : view.marks()) {
            const QRect r = platform::qt::damageForViewRect(view, mark, kDocHigh);
            given.add(r);
            platform::qt::addDamage(merged, r);
        }
        view.clearMarks();
        QRegion damage;
        for (const QRect& r : bounding ? given.take() : merged) {
            damage += r;
        }
        pixels += paintDamageOnly(view, image, damage);
    }
    state.counters["damage_px"] =
        benchmark::Counter(pixels / static_cast<double>(state.iterations()));
    state.SetLabel(std::string(bounding ? "bounding" : "region") + (juggler ? ", juggler" : ""));
}
BENCHMARK(BM_PaintManyBalls)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The Diagram panel at its first size following a 9-ball pattern: one frame's work is the
// follow (cursor, page, notation) and painting the panel, in full as a page turn does, or
// only inside the frame's marks as the window does between page turns.
void BM_DiagramFrame(benchmark::State& state) {
    const bool full = state.range(1) == 0;
    JuggleView view(Rect{{0, 0}, 640, 480});
    view.setPattern(SiteSwap::initWithSequence(state.range(0) == 0 ? "9" : "(8,a)"));
    DiagramView diagram(Rect{{0, 0}, 520, 200});
    QImage image(520, 200, QImage::Format_RGB32);
    for (auto _ : state) {
        view.incrementTime();
        view.nextFrame();
        diagram.follow(&view);
        QPainter painter(&image);
        if (full || diagram.wholeMarked()) {
            if (full) {
                platform::qt::LayerCache::forThisThread().clear();  // as at a page turn
            }
            platform::qt::paintView(diagram, painter, 200.0);
        } else {
            QRegion damage;
            for (const Rect& r : diagram.marks()) {
                damage += platform::qt::pixelRectForViewRect(diagram, r, 200.0);
            }
            painter.setClipRegion(damage);
            platform::qt::paintView(diagram, painter, 200.0, &damage);
        }
        painter.end();
        diagram.clearMarks();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(state.range(0) == 0 ? "9" : "(8,a)") +
                   (full ? ", in full" : ", its marks"));
}
BENCHMARK(BM_DiagramFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
