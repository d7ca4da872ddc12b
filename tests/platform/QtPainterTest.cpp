#include "platform/qt/QtPainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "notation/SiteSwap.h"
#include "platform/qt/LayerCache.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/ViewPainting.h"
#include "view/DiagramView.h"
#include "view/JuggleView.h"

namespace {

using platform::qt::damageForViewRect;
using platform::qt::pixelRectForViewRect;
using platform::qt::renderView;
using platform::qt::viewTransform;

QPoint pixelAt(const JuggleView& view, Point p) {
    const QPointF f = viewTransform(view, view.frame().height).map(QPointF(p.x, p.y));
    return QPoint(static_cast<int>(std::floor(f.x())), static_cast<int>(std::floor(f.y())));
}

QColor expected(const platform::Color& c) {
    return QColor::fromRgbF(c.red, c.green, c.blue);
}

bool near(QColor a, QColor b, int tolerance = 3) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

float distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// GIVEN "5" a little way into its pattern, at a zoom that puts pixel edges mid-unit.
class PaintingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        view.setUnitSide(1.37f);
        for (int i = 0; i < 40; ++i) {
            view.incrementTime();
        }
        view.nextFrame();
        view.nextFrame();
    }
    platform::qt::QtToolkit toolkit;
    JuggleView view{Rect{{0, 0}, 640, 480}};
};

TEST_F(PaintingTest, BallsShowTheirColourAtTheirCentreWithLowerNumbersInFront) {
    const QImage image = renderView(view);
    const JPattern& p = *view.pattern();
    int checked = 0;
    for (int i = 0; i < p.numberOfBalls(); ++i) {
        const Point c = p.pointForBallNumber(i);
        // The ball in front at c is the lowest-numbered one covering it; skip near-ties.
        int front = i;
        bool ambiguous = false;
        for (int j = 0; j < i; ++j) {
            const float d = distance(c, p.pointForBallNumber(j));
            if (d < 14.0f) {
                front = std::min(front, j);
            } else if (d < 16.0f) {
                ambiguous = true;
            }
        }
        if (ambiguous) {
            continue;
        }
        const QColor got = image.pixelColor(pixelAt(view, c));
        EXPECT_TRUE(near(got, expected(view.colors()[static_cast<size_t>(front)])))
            << "ball " << i << " got " << got.name().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

TEST_F(PaintingTest, HandsAreBlackArcsBelowTheirPointsAndTheRestIsWhite) {
    const QImage image = renderView(view);
    const JPattern& p = *view.pattern();
    const auto coveredByBall = [&](Point q) {
        for (int i = 0; i < p.numberOfBalls(); ++i) {
            if (distance(q, p.pointForBallNumber(i)) < 17.0f) {
                return true;
            }
        }
        return false;
    };
    for (int h = 0; h < 2; ++h) {
        const Point hand = p.pointForHandNumber(h);
        const Point bottom{hand.x, hand.y - 25.0f};
        if (coveredByBall(bottom)) {
            continue;
        }
        const QColor arc = image.pixelColor(pixelAt(view, bottom));
        EXPECT_LT(arc.lightness(), 100) << "hand " << h;
        const Point above{hand.x, hand.y + 6.0f};  // the arc is open at the top
        if (!coveredByBall(above)) {
            EXPECT_EQ(image.pixelColor(pixelAt(view, above)), QColor(Qt::white)) << "hand " << h;
        }
    }
    // Corners away from the lines: white, painted (the image starts black).
    for (const QPoint corner : {QPoint(2, 2), QPoint(637, 2), QPoint(2, 477), QPoint(637, 477)}) {
        EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white)) << corner.x() << "," << corner.y();
    }
    // The floor and centre lines are light grey.
    const Rect b = view.bounds();
    const QColor floor = image.pixelColor(pixelAt(view, Point{b.origin.x + 3.0f, 0.0f}));
    EXPECT_TRUE(near(floor, QColor(170, 170, 170), 20)) << floor.name().toStdString();
}

// Plays `frames` frames of `view`, checking that every pixel a frame changes lies inside
// the pixels its marks give the window to repaint.
void expectChangesInsideMarks(JuggleView& view, int frames) {
    view.setIsPlaying(true);
    view.awakeFromNib();
    for (int frame = 0; frame < frames; ++frame) {
        const QImage before = renderView(view);
        view.clearMarks();
        view.incrementTime();
        view.nextFrame();
        ASSERT_FALSE(view.wholeMarked());
        const QImage after = renderView(view);
        QRegion damage;
        for (const Rect& r : view.marks()) {
            damage += damageForViewRect(view, r, view.frame().height);
        }
        int changed = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y)) {
                    ++changed;
                    ASSERT_TRUE(damage.contains(QPoint(x, y)))
                        << "frame " << frame << " pixel " << x << "," << y;
                }
            }
        }
        EXPECT_GT(changed, 0);
    }
}

TEST_F(PaintingTest, EveryPixelAFrameChangesLiesInsideItsMarks) {
    expectChangesInsideMarks(view, 12);
}

// "b" fitted into a small window: 11 balls at under a third of a pixel a unit.
class ZoomedOutTest : public ::testing::Test {
  protected:
    void SetUp() override { view.setPattern(SiteSwap::initWithSequence("b")); }
    platform::qt::QtToolkit toolkit;
    JuggleView view{Rect{{0, 0}, 560, 420}};
};

// GIVEN the hands at rest WHEN painted THEN below each hand's point its arc shows as a line
// of a pixel's ink, not a faint hairline of a third of one.
TEST_F(ZoomedOutTest, HandsStayALineAPixelThick) {
    ASSERT_LT(view.unitSide(), 0.3f);
    const QImage image = renderView(view);
    const JPattern& p = *view.pattern();
    for (int h = 0; h < 2; ++h) {
        const Point hand = p.pointForHandNumber(h);
        const QPoint bottom = pixelAt(view, Point{hand.x, hand.y - 25.0f});
        double ink = 0.0;
        int darkest = 255;
        for (int y = bottom.y() - 2; y <= bottom.y() + 2; ++y) {
            const QColor pixel = image.pixelColor(bottom.x(), y);
            EXPECT_LE(std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                          std::min({pixel.red(), pixel.green(), pixel.blue()}),
                      2)
                << "hand " << h << ": not black on white at row " << y;
            ink += (255.0 - pixel.lightness()) / 255.0;
            darkest = std::min(darkest, pixel.lightness());
        }
        EXPECT_NEAR(ink, 1.0, 0.1) << "hand " << h;
        EXPECT_LE(darkest, 128) << "hand " << h;
    }
}

TEST_F(ZoomedOutTest, EveryPixelAFrameChangesLiesInsideItsMarks) {
    for (int i = 0; i < 40; ++i) {
        view.incrementTime();
    }
    view.nextFrame();
    view.nextFrame();
    expectChangesInsideMarks(view, 40);
}

// GIVEN a horizontal line stroked at several widths and zooms, on screens of ordinary and
// double density WHEN painted THEN a column across it holds the line's width in device
// pixels, or one device pixel where that is more.
TEST(Painting, StrokesAreNeverThinnerThanADevicePixel) {
    struct Case {
        double scale;    // logical pixels a view unit
        double density;  // device pixels a logical pixel
        float width;     // view units
        double ink;      // device pixels
    };
    const Case cases[] = {
        {1.0, 1.0, 1.0f, 1.0},  {1.37, 1.0, 1.0f, 1.37}, {2.2, 1.0, 1.0f, 2.2},
        {0.29, 1.0, 1.0f, 1.0}, {0.5, 1.0, 2.0f, 1.0},   {0.25, 1.0, 6.0f, 1.5},
        {1.0, 2.0, 1.0f, 2.0},  {0.29, 2.0, 1.0f, 1.0},  {0.29, 2.0, 3.0f, 1.74},
    };
    for (const Case& c : cases) {
        for (const double place : {0.0, 0.3, 0.5}) {
            QImage image(64, 64, QImage::Format_RGB32);
            image.setDevicePixelRatio(c.density);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setTransform(QTransform(c.scale, 0.0, 0.0, -c.scale, 0.0, 16.0 + place));
            platform::qt::QtPainter facade(painter);
            facade.setColor(platform::named::black);
            facade.setLineWidth(c.width);
            facade.strokeLine(Point{-1000.0f, 0.0f}, Point{1000.0f, 0.0f});
            painter.end();
            double ink = 0.0;
            for (int y = 0; y < image.height(); ++y) {
                ink += (255.0 - image.pixelColor(image.width() / 2, y).red()) / 255.0;
            }
            EXPECT_NEAR(ink, c.ink, 0.05) << "scale " << c.scale << " density " << c.density
                                          << " width " << c.width << " place " << place;
        }
    }
}

// GIVEN rectangles at places and sizes that fall within pixels, at several zooms, on screens
// of ordinary and double density, clipped to a region or not, opaque and not WHEN the
// painter fills them, antialiasing on as a view paints THEN the pixels are exactly those of
// Qt's own fill with antialiasing off: whole pixels, nothing blended at the edges.
TEST(Painting, FillsCoverTheSamePixelsAsQtsAliasedFill) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-40.0, 90.0);
    std::uniform_real_distribution<double> side(0.0, 60.0);
    const QRegion clip = QRegion(3, 5, 40, 30) + QRegion(50, 20, 13, 41) + QRegion(0, 70, 80, 9);
    for (const double scale : {1.0, 1.37, 0.29, 2.5}) {
        for (const double density : {1.0, 2.0}) {
            for (const bool clipped : {false, true}) {
                for (int round = 0; round < 12; ++round) {
                    const QRectF rect(place(random), place(random), side(random), side(random));
                    const QColor colour =
                        round % 3 == 0 ? QColor(200, 30, 90, 128) : QColor(20, 130, 240);
                    const QTransform toPixels(scale, 0.0, 0.0, -scale, 0.3 * round, 80.7);
                    const auto paint = [&](bool facade) {
                        QImage image(96, 96, QImage::Format_RGB32);
                        image.setDevicePixelRatio(density);
                        image.fill(Qt::white);
                        QPainter painter(&image);
                        if (clipped) {
                            painter.setClipRegion(clip);
                        }
                        painter.setRenderHint(QPainter::Antialiasing, facade);
                        painter.setTransform(toPixels);
                        if (facade) {
                            platform::qt::QtPainter onImage(painter, clipped ? &clip : nullptr);
                            onImage.setColor(platform::Color{static_cast<float>(colour.redF()),
                                                             static_cast<float>(colour.greenF()),
                                                             static_cast<float>(colour.blueF()),
                                                             static_cast<float>(colour.alphaF())});
                            onImage.fillRect(
                                Rect{{static_cast<float>(rect.x()), static_cast<float>(rect.y())},
                                     static_cast<float>(rect.width()),
                                     static_cast<float>(rect.height())});
                        } else {
                            painter.fillRect(
                                QRectF(static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                                       static_cast<float>(rect.width()),
                                       static_cast<float>(rect.height())),
                                colour);
                        }
                        return image;
                    };
                    ASSERT_EQ(paint(true), paint(false))
                        << "scale " << scale << " density " << density << " clipped " << clipped
                        << " round " << round;
                }
            }
        }
    }
}

// Paints through a QtPainter, but asks for every shape, as a painter keeping a structure does.
class EveryShapePainter final : public platform::Painter {
  public:
    explicit EveryShapePainter(platform::qt::QtPainter& inner) : inner_(inner) {}
    void setColor(const platform::Color& color) override { inner_.setColor(color); }
    void fillRect(const Rect& rect) override { inner_.fillRect(rect); }
    void strokeLine(Point from, Point to) override { inner_.strokeLine(from, to); }
    void fillOval(const Rect& rect) override { inner_.fillOval(rect); }
    void strokeArc(Point center, float radius, float start, float end) override {
        inner_.strokeArc(center, radius, start, end);
    }
    void strokeCurve(Point from, Point control, Point to) override {
        inner_.strokeCurve(from, control, to);
    }
    void setLineWidth(float width) override { inner_.setLineWidth(width); }
    void drawText(Point anchor, std::string_view text, float size,
                  platform::TextAlign align) override {
        inner_.drawText(anchor, text, size, align);
    }
    bool needsToDraw(const Rect& rect) const override { return inner_.needsToDraw(rect); }

  private:
    platform::qt::QtPainter& inner_;
};

// GIVEN the juggler shown, in windows of several sizes and zooms, on screens of ordinary and
// double density, in a full repaint and in one frame's damage WHEN the window's painter
// leaves out the background behind the figure's body, neck and head THEN every pixel is
// the one painted with nothing left out.
TEST(Painting, TheBackgroundLeftOutBehindTheJugglerNeverShows) {
    platform::qt::QtToolkit toolkit;
    struct Case {
        QSize size;
        float zoom;  // 0: fitted
        double density;
        const char* pattern;
    };
    const Case cases[] = {
        {QSize(440, 500), 0.0f, 1.0, "5"},       {QSize(333, 217), 0.0f, 1.0, "55rrq555"},
        {QSize(640, 480), 1.37f, 1.0, "531"},    {QSize(641, 479), 0.29f, 1.0, "b"},
        {QSize(300, 400), 0.0f, 2.0, "(4,2x)*"}, {QSize(1920, 1080), 0.0f, 1.0, "37,35,33,"},
    };
    for (const Case& c : cases) {
        JuggleView view(
            Rect{{0, 0}, static_cast<float>(c.size.width()), static_cast<float>(c.size.height())});
        view.setShowsJuggler(true);
        view.setPattern(SiteSwap::initWithSequence(c.pattern));
        if (c.zoom > 0.0f) {
            view.setUnitSide(c.zoom);
        } else {
            view.zoomToFit();
        }
        view.setIsPlaying(true);
        for (int frame = 0; frame < 3; ++frame) {
            for (int i = 0; i < 7; ++i) {
                view.incrementTime();
            }
            view.nextFrame();
            QRegion damage;
            for (const Rect& r : view.marks()) {
                damage += damageForViewRect(view, r, c.size.height());
            }
            view.clearMarks();
            for (const QRegion* dirty :
                 {static_cast<const QRegion*>(nullptr), &std::as_const(damage)}) {
                const auto paint = [&](bool everyShape) {
                    QImage image(c.size * c.density, QImage::Format_RGB32);
                    image.setDevicePixelRatio(c.density);
                    image.fill(Qt::red);
                    QPainter painter(&image);
                    if (dirty != nullptr) {
                        painter.setClipRegion(*dirty);
                    }
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setTransform(viewTransform(view, c.size.height()));
                    platform::qt::QtPainter facade(painter, dirty);
                    EveryShapePainter every(facade);
                    view.drawRect(everyShape ? static_cast<platform::Painter&>(every) : facade,
                                  view.bounds());
                    return image;
                };
                ASSERT_EQ(paint(false), paint(true))
                    << c.pattern << " frame " << frame << (dirty ? " damage" : " whole");
            }
        }
    }
}

// The largest difference of one colour channel between two images of one size, 0 to 255.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    }
    return largest;
}

// GIVEN the Diagram following a pattern with throws across the ladder WHEN each frame
// repaints only what it marked, as a window does THEN the picture is the full repaint's,
// also where the notation's mark moves: a long line is stroked only near the strip, which
// may shade its edge a few levels otherwise, but nothing is missing; and the page kept
// between paints is always the page laid out now, also after a page turn.
TEST(Painting, ADiagramRepaintedInItsMarksOnlyIsTheWholePicture) {
    platform::qt::QtToolkit toolkit;
    JuggleView view(Rect{{0, 0}, 400, 300});
    view.setPattern(SiteSwap::initWithSequence("97531"));
    view.setIsPlaying(true);  // the cursor moves on every other frame
    DiagramView diagram(Rect{{0, 0}, 520, 200});
    diagram.follow(&view);
    QImage shown = renderView(diagram);
    int partial = 0;
    int pageTurns = 0;
    for (int frame = 0; frame < 320; ++frame) {
        diagram.clearMarks();
        view.incrementTime();
        view.nextFrame();
        const float pageBefore = diagram.windowStart();
        diagram.follow(&view);
        pageTurns += diagram.windowStart() != pageBefore ? 1 : 0;
        const QImage whole = renderView(diagram);
        platform::qt::LayerCache::forThisThread().clear();
        ASSERT_EQ(renderView(diagram), whole) << "frame " << frame;
        if (!diagram.wholeMarked()) {
            QRegion damage;
            for (const Rect& r : diagram.marks()) {
                damage += pixelRectForViewRect(diagram, r, diagram.frame().height);
            }
            QPainter painter(&shown);
            painter.setClipRegion(damage);
            platform::qt::paintView(diagram, painter, shown.height(), &damage);
            painter.end();
            ++partial;
            ASSERT_LE(largestDifference(shown, whole), 8) << "frame " << frame;
        }
        shown = whole;
    }
    EXPECT_GT(partial, 50);
    EXPECT_GT(pageTurns, 0);
}

// GIVEN balls and hands at many places within a pixel, at three zooms, on a screen of
// ordinary and of double density, and in two colours,
// drawn one after another WHEN the painter draws them from the pictures it keeps THEN each
// is the shape as Qt draws it an eighth of a pixel away at most: edge pixels up to about 60
// levels off, where a wrong picture, or a place half a pixel out, is off by 128 or more.
TEST(Painting, BallsAndHandsFromPicturesAreTheShapesAsQtDrawsThem) {
    std::mt19937 random(8);
    std::uniform_real_distribution<double> within(0.0, 1.0);
    const platform::Color colors[] = {platform::named::red, {0.1f, 0.4f, 0.9f, 1.0f}};
    const QRectF ball(2.0, 30.0, 30.0, 30.0);
    const QRectF handCircle(5.0, 3.0, 50.0, 50.0);
    int largest = 0;
    // A density of 2 stands for a high-density screen: the pictures must be of its pixels.
    for (const auto& [scale, density] :
         {std::pair{1.0, 1.0}, std::pair{1.37, 1.0}, std::pair{2.2, 1.0}, std::pair{1.0, 2.0}}) {
        for (const platform::Color& color : colors) {
            for (int i = 0; i < 16; ++i) {
                const QTransform device(scale, 0.0, 0.0, -scale, 8.0 + within(random),
                                        150.0 + within(random));
                const int side = static_cast<int>(160 * density);
                QImage pictured(side, side, QImage::Format_RGB32);
                QImage drawn(side, side, QImage::Format_RGB32);
                for (QImage* image : {&pictured, &drawn}) {
                    image->setDevicePixelRatio(density);
                    image->fill(Qt::white);
                    QPainter painter(image);
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    painter.setTransform(device);
                    if (image == &pictured) {
                        platform::qt::QtPainter facade(painter);
                        facade.setColor(color);
                        facade.fillOval(Rect{{2.0f, 30.0f}, 30.0f, 30.0f});
                        facade.strokeArc(Point{30.0f, 28.0f}, 25.0f, -165.0f, -15.0f);
                        continue;
                    }
                    const QColor qcolor = QColor::fromRgbF(color.red, color.green, color.blue);
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(qcolor);
                    painter.drawEllipse(ball);
                    QPainterPath arc;  // y up turns Qt's angles over
                    arc.arcMoveTo(handCircle, 165.0);
                    arc.arcTo(handCircle, 165.0, -150.0);
                    painter.setPen(QPen(qcolor, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(arc);
                }
                const int difference = largestDifference(pictured, drawn);
                ASSERT_LE(difference, 72)
                    << "scale " << scale << " density " << density << " place " << i;
                largest = std::max(largest, difference);
            }
        }
    }
    EXPECT_GT(largest, 0);  // drawn from pictures, not in full
}

}  // namespace

namespace {

// A region clip makes Qt blend a picture row by row, so a tall one is placed in bands; the
// pixels must not show where a band ends.
TEST(Painting, TallPicturesInARegionAreTheSamePixelsAsPlacedWhole) {
    const QRegion dirtyPixels =
        QRegion(10, 5, 120, 70) + QRegion(40, 75, 100, 60) + QRegion(0, 100, 30, 40);
    for (const double density : {1.0, 2.0}) {
        for (const double offset : {0.0, 0.3, 0.71}) {
            const int side = static_cast<int>(160 * density);
            QImage banded(side, side, QImage::Format_RGB32);
            QImage whole(side, side, QImage::Format_RGB32);
            for (QImage* image : {&banded, &whole}) {
                image->setDevicePixelRatio(density);
                image->fill(Qt::white);
                QPainter painter(image);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setClipRegion(dirtyPixels);
                painter.setTransform(QTransform(2.2, 0.0, 0.0, -2.2, 8.0 + offset, 150.0 + offset));
                // Told the region, the facade places pictures in bands; told nothing, whole.
                platform::qt::QtPainter facade(painter, image == &banded ? &dirtyPixels : nullptr);
                facade.setColor(platform::named::red);
                facade.fillOval(Rect{{2.0f, 20.0f}, 50.0f, 50.0f});
                facade.setColor({0.1f, 0.4f, 0.9f, 0.5f});
                facade.fillOval(Rect{{20.0f, 5.0f}, 30.0f, 45.0f});
            }
            EXPECT_EQ(banded, whole) << "density " << density << " offset " << offset;
            EXPECT_NE(banded.pixel(QPoint(60, 60) * density), qRgb(255, 255, 255));
        }
    }
}

}  // namespace
