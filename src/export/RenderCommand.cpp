#include "RenderCommand.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string_view>

#include "export/GifExport.h"
#include "export/OutputFile.h"
#include "export/Render.h"
#include "export/SvgPainter.h"
#include "patterns/RoutineFile.h"

namespace {

constexpr int kExitInvalid = 1;
constexpr int kExitUsage = 2;

int complain(int status, const std::string& message) {
    std::cerr << "siteswap render: " << message << "\n";
    return status;
}

// Says what is wrong with the arguments; an empty request follows.
std::nullopt_t usageError(const std::string& message) {
    complain(kExitUsage, message);
    return std::nullopt;
}

bool parseNumber(const std::string& text, float& out) {
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) {
        return false;
    }
    out = value;
    return true;
}

constexpr long kMinSide = 16;
constexpr long kMaxSide = 4096;

// One side of --size: digits only, read without wrapping (4294967312 is not 16).
bool parseSide(std::string_view text, int& out) {
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const long side = std::strtol(std::string(text).c_str(), nullptr, 10);
    if (side < kMinSide || side > kMaxSide) {
        return false;
    }
    out = static_cast<int>(side);
    return true;
}

bool parseSize(const std::string& text, RenderSettings& settings) {
    const std::size_t x = text.find('x');
    return x != std::string::npos &&
           parseSide(std::string_view(text).substr(0, x), settings.width) &&
           parseSide(std::string_view(text).substr(x + 1), settings.height);
}

struct Request {
    std::string sequence;
    std::string output;
    RenderSettings settings;
    std::optional<float> at;
    std::optional<std::string> then;
    std::optional<float> switchAt;
    bool routine = false;  // the bare words are the routine's P:N entries
    std::vector<std::string> routineWords;
    std::optional<std::string> routineFile;
};

// Parses the arguments after "render"; an empty result means a usage error, already said.
std::optional<Request> parse(const std::vector<std::string>& args) {
    Request request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                complain(kExitUsage, arg + " needs a value");
                return nullptr;
            }
            return &args[++i];
        };
        auto number = [&](float& out, float low, float high) {
            const std::string* text = value();
            if (text == nullptr) {
                return false;
            }
            if (!parseNumber(*text, out) || out < low || out > high) {
                complain(kExitUsage, arg + " takes a number from " + std::to_string(low) + " to " +
                                         std::to_string(high) + ", not '" + *text + "'");
                return false;
            }
            return true;
        };
        // A word taken as it is, into a string or an optional one.
        auto word = [&](auto& out) {
            const std::string* text = value();
            if (text != nullptr) {
                out = *text;
            }
            return text != nullptr;
        };
        if (arg == "-o") {
            if (!word(request.output)) {
                return std::nullopt;
            }
        } else if (arg == "--size") {
            const std::string* text = value();
            if (text == nullptr || !parseSize(*text, request.settings)) {
                return usageError("--size takes WxH, each from " + std::to_string(kMinSide) +
                                  " to " + std::to_string(kMaxSide));
            }
        } else if (arg == "--zoom") {
            const std::string* text = value();
            if (text == nullptr) {
                return std::nullopt;
            }
            float unit = 0;
            if (*text != "fit") {
                if (!parseNumber(*text, unit) || unit < 0.05f || unit > 20.0f) {
                    return usageError("--zoom takes fit or a unit size from 0.05 to 20");
                }
                request.settings.unitSide = unit;
            }
        } else if (arg == "--speed") {
            if (!number(request.settings.speed, 0.05f, 50.0f)) {
                return std::nullopt;
            }
        } else if (arg == "--fps") {
            float fps = 0;
            if (!number(fps, 1, 100)) {
                return std::nullopt;
            }
            request.settings.fps = static_cast<int>(fps);
        } else if (arg == "--at") {
            float t = 0;
            if (!number(t, 0, 1e7f)) {
                return std::nullopt;
            }
            request.at = t;
        } else if (arg == "--then") {
            if (!word(request.then)) {
                return std::nullopt;
            }
        } else if (arg == "--juggler") {
            request.settings.juggler = true;
        } else if (arg == "--style") {
            const std::string* text = value();
            if (text == nullptr) {
                return std::nullopt;
            }
            if (const Result<HandStyle> style = HandStyle::parse(*text); !style) {
                return usageError("--style '" + *text + "': " + style.why());
            }
            request.settings.style = *text;
        } else if (arg == "--juggled") {
            request.settings.handOver = JuggleView::HandOver::Juggled;
        } else if (arg == "--switch-at") {
            float t = 0;
            if (!number(t, 0, 1e7f)) {
                return std::nullopt;
            }
            request.switchAt = t;
        } else if (arg == "--routine") {
            request.routine = true;
        } else if (arg == "--routine-file") {
            if (!word(request.routineFile)) {
                return std::nullopt;
            }
        } else if (request.routine && !arg.empty() && arg[0] != '-') {
            request.routineWords.push_back(arg);
        } else if (!takeSiteSwap(arg, request.sequence)) {
            return usageError("unexpected argument '" + arg + "'");
        }
    }
    if (request.routine || request.routineFile) {
        if (!request.sequence.empty() || request.then || request.at) {
            return usageError("a routine is rendered alone: no siteswap, --then or --at");
        }
        if (request.routineWords.empty() == !request.routineFile) {
            return usageError("--routine takes P:N... or --routine-file F, one of them");
        }
        if (request.output.empty() || !endsWith(request.output, ".gif")) {
            return usageError("a routine renders to -o FILE.gif");
        }
        return request;
    }
    if (const auto missing = missingSiteSwapOrOutput(request.sequence, request.output)) {
        return usageError(*missing);
    }
    if (request.switchAt && !request.then) {
        return usageError("--switch-at goes with --then");
    }
    if (request.settings.handOver == JuggleView::HandOver::Juggled && !request.then) {
        return usageError("--juggled goes with --then");
    }
    return request;
}

int renderGif(const Request& request) {
    // No progress report: nothing can cancel.
    Result<ExportEnd> written = ExportEnd::Written;
    if (request.routine || request.routineFile) {
        Result<std::vector<RoutineEntry>> entries = patternfile::RoutineFile::fromArguments(
            request.routineWords, request.routineFile, SiteSwap::check);
        if (!entries) {
            return complain(kExitInvalid, entries.why());
        }
        written =
            exportRoutineGif(std::move(entries).value(), request.settings, request.output, nullptr);
    } else {
        const GifExport gif{request.sequence, request.settings, request.then, request.switchAt};
        written = exportGif(gif, request.output, nullptr);
    }
    if (!written) {
        return complain(kExitInvalid, written.why());
    }
    return 0;
}

}  // namespace

bool takeSiteSwap(const std::string& arg, std::string& sequence) {
    if (sequence.empty() && !arg.empty() && arg[0] != '-') {
        sequence = arg;
        return true;
    }
    return false;
}

std::optional<std::string> missingSiteSwapOrOutput(const std::string& sequence,
                                                   const std::string& output) {
    if (sequence.empty() || output.empty()) {
        return "needs a siteswap and -o FILE";
    }
    return std::nullopt;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Result<> saveAtomically(const std::string& path, const std::string& bytes) {
    return OutputFile::save(path, bytes);
}

Result<> savePng(const std::string& path, const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return Refusal{"cannot encode the image for " + path};
    }
    return OutputFile::save(
        path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}

int runRenderCommand(const std::vector<std::string>& args) {
    const std::optional<Request> parsed = parse(args);
    if (!parsed) {
        return kExitUsage;
    }
    const Request& request = *parsed;
    const bool gif = endsWith(request.output, ".gif");
    const bool png = endsWith(request.output, ".png");
    const bool svg = endsWith(request.output, ".svg");
    if (!gif && !png && !svg) {
        return complain(kExitUsage, "the output must end in .gif, .png or .svg");
    }
    if (request.then && !gif) {
        return complain(kExitUsage, "--then makes an animation: the output must end in .gif");
    }
    if (gif) {
        return renderGif(request);
    }
    SceneRenderer scene(request.settings);
    if (const Result<> loaded = scene.load(request.sequence); !loaded) {
        return complain(kExitInvalid, loaded.why());
    }
    const JPattern& pattern = *scene.view().pattern();
    scene.showAt(request.at.value_or((pattern.startLoop() + pattern.endLoop()) / 2));
    if (svg) {
        SvgPainter painter(request.settings.width, request.settings.height, scene.view().bounds(),
                           scene.view().unitSide());
        scene.paint(painter);
        if (const Result<> saved = saveAtomically(request.output, painter.document()); !saved) {
            return complain(kExitInvalid, saved.why());
        }
        return 0;
    }
    QImage image(request.settings.width, request.settings.height, QImage::Format_RGB32);
    paintScene(scene, image);
    if (const Result<> saved = savePng(request.output, image); !saved) {
        return complain(kExitInvalid, saved.why());
    }
    return 0;
}
