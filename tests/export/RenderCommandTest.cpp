#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "export/GifExport.h"
#include "export/OutputFile.h"
#include "export/Render.h"
#include "export/RenderCommand.h"
#include "platform/qt/ViewPainting.h"

#include "../support/Scratch.h"

namespace {

std::string scratch(const std::string& name) {
    return scratchPath(name).string();
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The disk fills up after `room` bytes, for as long as it lives.
class FullDisk {
  public:
    explicit FullDisk(long room) {
        room_ = room;
        OutputFile::setWriteCall([](int fd, const void* data, std::size_t size) -> ssize_t {
            if (room_ <= 0) {
                errno = ENOSPC;
                return -1;
            }
            const auto taken = static_cast<std::size_t>(std::min<long>(room_, 4096));
            room_ -= static_cast<long>(std::min(size, taken));
            return ::write(fd, data, std::min(size, taken));
        });
    }
    ~FullDisk() { OutputFile::setWriteCall(nullptr); }

  private:
    static inline long room_ = 0;
};

QImage paintAt(SceneRenderer& scene, float t) {
    scene.showAt(t);
    QImage image(scene.settings().width, scene.settings().height, QImage::Format_RGB32);
    QPainter painter(&image);
    platform::qt::paintView(scene.view(), painter, image.height());
    return image;
}

QRgb pixelAtViewPoint(SceneRenderer& scene, const QImage& image, Point p) {
    const QPointF at =
        platform::qt::viewTransform(scene.view(), image.height()).map(QPointF(p.x, p.y));
    return image.pixel(static_cast<int>(at.x()), static_cast<int>(at.y()));
}

}  // namespace

TEST(RenderCommand, GifHoldsExactlyOneLoopThatJoinsUp) {
    const std::string path = scratch("five.gif");
    ASSERT_EQ(runRenderCommand({"5", "-o", path, "--size", "240x180"}), 0);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 160);  // loop 144..464 at 2 units a frame
    EXPECT_EQ(gif->SWidth, 240);
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 2);  // 50 frames a second
    DGifCloseFile(gif, &error);

    // The frame after the last is the first one again.
    RenderSettings settings;
    settings.width = 240;
    settings.height = 180;
    SceneRenderer scene(settings);
    ASSERT_TRUE(scene.load("5"));
    const std::vector<float> times = scene.loopTimes();
    const float next = times.back() + (times[1] - times[0]);
    const QImage first = paintAt(scene, times.front());
    const QImage after = paintAt(scene, next);
    EXPECT_EQ(first, after);
}

// One pass of a routine: its balls may come back permuted, so the GIF is the pass, not the
// loop.
TEST(RenderCommand, RoutineGifHoldsOnePass) {
    const std::string path = scratch("routine.gif");
    ASSERT_EQ(runRenderCommand({"--routine", "3:1", "441:1", "-o", path, "--size", "64x48"}), 0);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    const auto routine = RoutinePattern::build({{"3", 1, "", ""}, {"441", 1, "", ""}});
    ASSERT_TRUE(routine);
    EXPECT_EQ(gif->ImageCount, std::lround(routine.value()->duration() / 2));  // 2 units a frame
    DGifCloseFile(gif, &error);
}

TEST(RenderCommand, PngShowsTheBallsWhereTheAppPaintsThem) {
    const std::string path = scratch("531.png");
    ASSERT_EQ(runRenderCommand({"531", "-o", path, "--at", "150"}), 0);
    const QImage png(QString::fromStdString(path));
    ASSERT_FALSE(png.isNull());

    SceneRenderer scene(RenderSettings{});
    ASSERT_TRUE(scene.load("531"));
    const QImage painted = paintAt(scene, 150);
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), painted);

    const JPattern& pattern = *scene.view().pattern();
    for (int ball = 0; ball < pattern.numberOfBalls(); ++ball) {
        const platform::Color c = scene.view().colors()[static_cast<std::size_t>(ball)];
        const QRgb seen = pixelAtViewPoint(scene, png, pattern.pointForBallNumber(ball));
        EXPECT_EQ(qRed(seen), qRound(c.red * 255)) << "ball " << ball;
        EXPECT_EQ(qGreen(seen), qRound(c.green * 255)) << "ball " << ball;
        EXPECT_EQ(qBlue(seen), qRound(c.blue * 255)) << "ball " << ball;
    }
    EXPECT_EQ(png.pixel(2, 2), qRgb(255, 255, 255));
}

// The juggler adds its figure behind the balls, in stills, vector stills and GIFs alike; the
// balls stay where they were.
TEST(RenderCommand, TheJugglerFlagPaintsTheFigureBehindTheBalls) {
    const auto painted = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        return count;
    };
    QImage plain;
    QImage figure;
    for (const char* extension : {".svg", ".gif", ".png"}) {
        const std::string without = scratch(std::string("three") + extension);
        const std::string with = scratch(std::string("three-juggler") + extension);
        ASSERT_EQ(runRenderCommand({"3", "-o", without, "--size", "160x120"}), 0);
        ASSERT_EQ(runRenderCommand({"3", "-o", with, "--size", "160x120", "--juggler"}), 0);
        EXPECT_GT(std::filesystem::file_size(with), std::filesystem::file_size(without))
            << extension;
        plain.load(QString::fromStdString(without));
        figure.load(QString::fromStdString(with));
    }
    ASSERT_FALSE(figure.isNull());
    EXPECT_GT(painted(figure), painted(plain) + 1000);

    RenderSettings settings;
    settings.width = 160;
    settings.height = 120;
    settings.juggler = true;
    SceneRenderer scene(settings);
    ASSERT_TRUE(scene.load("3"));
    const JPattern& pattern = *scene.view().pattern();
    scene.showAt((pattern.startLoop() + pattern.endLoop()) / 2);
    for (int ball = 0; ball < pattern.numberOfBalls(); ++ball) {
        const platform::Color c = scene.view().colors()[static_cast<std::size_t>(ball)];
        const QRgb seen = pixelAtViewPoint(scene, figure, pattern.pointForBallNumber(ball));
        EXPECT_EQ(seen, qRgb(qRound(c.red * 255), qRound(c.green * 255), qRound(c.blue * 255)))
            << "ball " << ball;
    }
}

TEST(RenderCommand, RefusalsLeaveNoFile) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::string out = scratch("refused.gif");
    const Case cases[] = {
        {{"432", "-o", out}, 1},
        {{"5", "-o", out, "--then", "54"}, 1},
        {{"5", "-o", out, "--size", "10x10"}, 2},
        {{"5", "-o", out, "--zoom", "-1"}, 2},
        {{"5", "-o", out, "--fps", "0"}, 2},
        {{"5"}, 2},
        {{"5", "-o", scratch("still.png"), "--then", "3"}, 2},
        {{"5", "-o", out, "--switch-at", "10"}, 2},
        {{"5", "-o", out, "--juggled"}, 2},
        {{"5", "-o", "/nonexistent-dir/five.gif"}, 1},
        // Numbers that wrapped or were not numbers at all.
        {{"5", "-o", out, "--size", "4294967312x4294967312"}, 2},
        {{"5", "-o", out, "--size", "-16x16"}, 2},
        {{"5", "-o", out, "--size", "16x16x"}, 2},
        {{"5", "-o", out, "--size", "5000x16"}, 2},
        {{"5", "-o", out, "--fps", "nan"}, 2},
        {{"5", "-o", out, "--fps", "inf"}, 2},
        {{"5", "-o", out, "--speed", "-2"}, 2},
        {{"5", "-o", out, "--zoom", "nan"}, 2},
        {{"5", "-o", out, "--at", "-1"}, 2},
        {{"5", "-o", out, "--then", "3", "--switch-at", "1e30"}, 2},
        // Too long to play: refused before the first frame.
        {{"5", "-o", out, "--then", "3", "--switch-at", "1e7"}, 1},
        {{"66661", "-o", out, "--speed", "0.05", "--fps", "100"}, 1},
        // A routine: alone, into a GIF, each entry a valid P:N.
        {{"--routine", "3:1", "532:1", "-o", out}, 1},
        {{"--routine", "3:x", "-o", out}, 1},
        {{"--routine", "-o", out}, 2},
        {{"--routine", "3:1", "-o", scratch("still.png")}, 2},
        {{"5", "--routine", "3:1", "-o", out}, 2},
        {{"--routine", "3:1", "-o", out, "--then", "3"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runRenderCommand(c.args), c.status) << c.args[0];
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(out + ".part"));
    }
}

TEST(RenderCommand, HandOverClipAndSvg) {
    const std::string clip = scratch("five-three.gif");
    ASSERT_EQ(runRenderCommand({"5", "-o", clip, "--then", "3", "--size", "160x120"}), 0);
    EXPECT_TRUE(std::filesystem::exists(clip));
    // Juggled, the same pair throws the bridge "66" instead of gliding: another clip.
    const std::string glide = scratch("five-771.gif");
    const std::string juggled = scratch("five-771-juggled.gif");
    ASSERT_EQ(runRenderCommand({"5", "-o", glide, "--then", "771", "--size", "160x120"}), 0);
    ASSERT_EQ(
        runRenderCommand({"5", "-o", juggled, "--then", "771", "--juggled", "--size", "160x120"}),
        0);
    std::ifstream a(glide, std::ios::binary);
    std::ifstream b(juggled, std::ios::binary);
    const std::string glideBytes((std::istreambuf_iterator<char>(a)), {});
    const std::string juggledBytes((std::istreambuf_iterator<char>(b)), {});
    EXPECT_GT(juggledBytes.size(), 1000u);
    EXPECT_NE(glideBytes, juggledBytes);
    const std::string svg = scratch("five.svg");
    ASSERT_EQ(runRenderCommand({"5", "-o", svg}), 0);
    EXPECT_GT(std::filesystem::file_size(svg), 200u);
}

TEST(RenderCommand, AFullDiskFailsTheRenderAndKeepsTheOldFile) {
    for (const char* name : {"old.svg", "old.png", "old.gif"}) {
        for (const long room : {0L, 100L}) {
            const std::string path = scratch(name);
            std::ofstream(path, std::ios::binary) << "the old file";
            {
                const FullDisk full(room);
                EXPECT_EQ(runRenderCommand({"5", "-o", path, "--size", "64x64"}), 1) << name;
            }
            EXPECT_EQ(contentsOf(path), "the old file") << name << " " << room;
            EXPECT_FALSE(std::filesystem::exists(path + ".part")) << name << " " << room;
        }
    }
    // A device that is full is written into, and its failure said.
    const std::string full = scratch("full.png");
    ASSERT_EQ(::symlink("/dev/full", full.c_str()), 0);
    EXPECT_EQ(runRenderCommand({"5", "-o", full, "--size", "64x64"}), 1);
    const Result<> refused = OutputFile::save(full, "bytes");
    EXPECT_NE(refused.why().find("No space left"), std::string::npos) << refused.why();
}

TEST(RenderCommand, WritesIntoADeviceOrThroughALinkWithoutReplacingEither) {
    for (const char* name : {"null.png", "null.svg", "null.gif"}) {
        const std::string link = scratch(name);
        ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
        EXPECT_EQ(runRenderCommand({"5", "-o", link, "--size", "64x64"}), 0) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << name;
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
        EXPECT_FALSE(std::filesystem::exists(link + ".part")) << name;
    }
    // A link to a file: the file is replaced, the link stays, the file keeps its mode.
    const std::string file = scratch("target.svg");
    const std::string link = scratch("link.svg");
    std::ofstream(file) << "old";
    ::chmod(file.c_str(), 0604);
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(runRenderCommand({"5", "-o", link}), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_NE(contentsOf(file).find("<svg"), std::string::npos);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
}

TEST(RenderCommand, ASlowClockIsRefusedQuickly) {
    // At 0.025 units a frame the float clock stood still at 524288 and the clip never ended.
    const std::string out = scratch("slow.gif");
    EXPECT_EQ(runRenderCommand({"5", "-o", out, "--then", "3", "--speed", "0.05", "--fps", "100",
                                "--switch-at", "600000"}),
              1);
    RenderSettings slow;
    slow.speed = 0.05f;
    slow.fps = 100;
    SceneRenderer scene(slow);
    ASSERT_TRUE(scene.load("66661"));
    EXPECT_EQ(scene.loopFrameCount(), 64000);  // loop 136..1736 at 0.025 a frame
    EXPECT_NE(scene.checkLoop().why().find("64000 frames, more than the 30000"), std::string::npos)
        << scene.checkLoop().why();
    EXPECT_TRUE(scene.loopTimes().empty());
    int frames = 0;
    const Result<> refused = scene.playHandOver("3", 1e6f, [&] { ++frames; });
    EXPECT_FALSE(refused);
    EXPECT_EQ(frames, 0);
}

TEST(GifExport, ReportsProgressAndACancelLeavesNothing) {
    const std::string path = scratch("cancelled.gif");
    GifExport request{"3", RenderSettings{}, std::nullopt, std::nullopt};
    request.settings.width = 64;
    request.settings.height = 64;
    int lastDone = 0;
    int total = 0;
    const Result<ExportEnd> cancelled = exportGif(request, path, [&](int done, int all) {
        lastDone = done;
        total = all;
        return done < 10;
    });
    ASSERT_TRUE(cancelled) << "a cancel is no failure: " << cancelled.why();
    EXPECT_EQ(lastDone, 10);
    EXPECT_EQ(total, 96);  // loop 80..272 at 2 units a frame
    EXPECT_EQ(cancelled.value(), ExportEnd::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));

    const Result<ExportEnd> written = exportGif(request, path, nullptr);
    ASSERT_TRUE(written) << written.why();
    EXPECT_EQ(written.value(), ExportEnd::Written);
    EXPECT_TRUE(std::filesystem::exists(path));
}
