#include "export/DiagramCommand.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "export/Render.h"
#include "export/RenderCommand.h"
#include "export/SvgPainter.h"
#include "platform/qt/ViewPainting.h"
#include "view/DiagramView.h"

namespace {

constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;
constexpr int32_t kMaxBeats = 2000;

int complain(int status, const std::string& message) {
    std::cerr << "siteswap diagram: " << message << "\n";
    return status;
}

// Says what is wrong with the arguments; an empty request follows.
std::nullopt_t usageError(const std::string& message) {
    complain(kExitUsage, message);
    return std::nullopt;
}

struct DiagramRequest {
    std::string sequence;
    std::string output;
    std::optional<int32_t> beats;
    std::optional<std::string> then;
    bool juggled = false;
    std::string style;
};

// An empty result means a usage error, already reported.
std::optional<DiagramRequest> parse(const std::vector<std::string>& args) {
    DiagramRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((arg == "-o" || arg == "--beats" || arg == "--then" || arg == "--style") && !hasValue) {
            return usageError(arg + " needs a value");
        }
        if (arg == "-o") {
            request.output = args[++i];
        } else if (arg == "--then") {
            request.then = args[++i];
        } else if (arg == "--style") {
            request.style = args[++i];
            if (const Result<HandStyle> style = HandStyle::parse(request.style); !style) {
                return usageError("--style '" + request.style + "': " + style.why());
            }
        } else if (arg == "--juggled") {
            request.juggled = true;
        } else if (arg == "--beats") {
            const std::string& text = args[++i];
            char* end = nullptr;
            const long beats = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || beats < 1 || beats > kMaxBeats) {
                return usageError("--beats takes a whole number from 1 to " +
                                  std::to_string(kMaxBeats) + ", not '" + text + "'");
            }
            request.beats = static_cast<int32_t>(beats);
        } else if (!takeSiteSwap(arg, request.sequence)) {
            return usageError("unexpected argument '" + arg + "'");
        }
    }
    if (const auto missing = missingSiteSwapOrOutput(request.sequence, request.output)) {
        return usageError(*missing);
    }
    if (request.juggled && !request.then) {
        return usageError("--juggled goes with --then");
    }
    return request;
}

}  // namespace

int runDiagramCommand(const std::vector<std::string>& args) {
    const std::optional<DiagramRequest> parsed = parse(args);
    if (!parsed) {
        return kExitUsage;
    }
    const DiagramRequest& request = *parsed;
    const bool svg = endsWith(request.output, ".svg");
    if (!svg && !endsWith(request.output, ".png")) {
        return complain(kExitUsage, "the output must end in .svg or .png");
    }
    RenderSettings settings;
    settings.style = request.style;
    SceneRenderer scene(settings);
    if (const Result<> loaded = scene.load(request.sequence); !loaded) {
        return complain(kExitInvalid, loaded.why());
    }
    JuggleView& view = scene.view();
    if (request.then) {
        auto next = readSiteSwap(*request.then, request.style);
        if (!next) {
            return complain(kExitInvalid, next.why());
        }
        // Chosen at the start of the loop, as a user would once every ball is in.
        scene.showAt(view.pattern()->startLoop());
        view.setHandOver(request.juggled ? JuggleView::HandOver::Juggled
                                         : JuggleView::HandOver::Glide);
        view.setIsPlaying(true);
        view.setPattern(std::move(next).value());
    }
    DiagramView diagram(DiagramView::frameForBeats(1));
    diagram.follow(&view);
    // One loop after the entry, or the whole hand-over and a loop of the new siteswap.
    const int32_t beats = request.beats.value_or(
        std::clamp(static_cast<int32_t>(std::ceil(diagram.endOfStory() / 32.0f)), 1, kMaxBeats));
    const Rect frame = DiagramView::frameForBeats(beats);
    diagram.setFrameSize(frame.width, frame.height);
    diagram.setFixedWindow(0, beats);
    diagram.follow(&view);

    const int width = static_cast<int>(std::ceil(frame.width));
    const int height = static_cast<int>(std::ceil(frame.height));
    if (svg) {
        SvgPainter painter(width, height, diagram.bounds(), 1.0f);
        diagram.drawRect(painter, diagram.bounds());
        if (const Result<> saved = saveAtomically(request.output, painter.document()); !saved) {
            return complain(kExitInvalid, saved.why());
        }
        return 0;
    }
    // Text needs the font database, which lives in a GUI application; no display is used.
    std::unique_ptr<QGuiApplication> app;
    if (QCoreApplication::instance() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "siteswap";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    const QImage image = platform::qt::renderView(diagram);
    if (const Result<> saved = savePng(request.output, image); !saved) {
        return complain(kExitInvalid, saved.why());
    }
    return 0;
}
