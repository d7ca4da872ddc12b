// List entries carry a title, a hand style and the text they were read from: equal
// siteswaps told apart by either stay apart through import, undo, the list file and a
// restart, and a window is named after the entry it plays.

#include <QAction>
#include <QInputDialog>
#include <QUndoStack>
#include <algorithm>

#include "AppFixture.h"
#include "app/ListEntry.h"
#include "app/PanelWindow.h"
#include "app/SiteSwapListModel.h"
#include "notation/SiteSwap.h"

namespace {

using ListEntries = AppFixture;

// The fourth entry repeats the first in siteswap, title and style. The bare "3" and the last entry
// differ from the others only by title or style.
const char* const kTricks = R"([
    {"siteswap": "3", "title": "Mills Mess", "style": "Mills Mess"},
    {"siteswap": "3", "title": "Reverse Cascade", "style": "Reverse"},
    "3",
    {"siteswap": "3", "title": "Mills Mess", "style": "Mills Mess"},
    {"siteswap": "3", "style": "Reverse"}
])";

TEST_F(ListEntries, TitlesAndStylesKeepEqualSiteswapsApartThroughImportUndoAndRestart) {
    writeList({"5", "3"});
    start();
    const QString tricks = QDir(home_.path()).filePath("tricks.juggle");
    home_.write(tricks, kTricks);
    const QString cascade = QDir(home_.path()).filePath("cascade.jm");
    home_.write(cascade, "3 Cascade\n");
    const auto imported = list().importPatterns(tricks);
    ASSERT_TRUE(imported.ok()) << imported.why();
    // Added are the first, second and fifth entries. Already there are the bare "3" and the
    // repeated Mills Mess.
    EXPECT_EQ(imported->added, 3);
    EXPECT_EQ(imported->alreadyThere, 2);
    ASSERT_TRUE(list().importPatterns(cascade).ok());
    // A titled row is shown as "title: siteswap". "Cascade: 3" comes from the .jm file's "3
    // Cascade" line and is kept apart from the bare "3".
    const QStringList rows{"5", "3", "Mills Mess: 3", "Reverse Cascade: 3", "3", "Cascade: 3"};
    EXPECT_EQ(rowTexts(), rows);
    const QStringList tips = rowTexts(Qt::ToolTipRole);
    // The tooltip gives the title, then the siteswap, then the style, one per line, leaving out
    // any part the entry lacks.
    EXPECT_EQ(tips[3], "Reverse Cascade\n3\nHand style: Reverse");
    EXPECT_EQ(tips[4], "3\nHand style: Reverse");

    // Each undo takes back one import: first the .jm file, then the .juggle file.
    typeUndo(document_);
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3", "Mills Mess: 3", "Reverse Cascade: 3", "3"}));
    typeUndo(document_);
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3"}));
    typeUndo(document_, true);
    typeUndo(document_, true);
    EXPECT_EQ(rowTexts(), rows);
    EXPECT_EQ(rowTexts(Qt::ToolTipRole), tips) << "redo brings the styles back";
    // An upper-case extension still counts as a list file, so the export holds titles and styles.
    const QString exported = QDir(home_.path()).filePath("exported.JUGGLE");
    delegate_->exportList(exported);

    stop();
    EXPECT_EQ(TempHome::read(exported), TempHome::read(home_.listPath()))
        << "Export List to a list file keeps titles and styles";
    EXPECT_EQ(TempHome::read(home_.listPath()),
              "[\n    \"5\",\n    \"3\",\n"
              "    {\"siteswap\": \"3\", \"title\": \"Mills Mess\", \"style\": \"Mills Mess\"},\n"
              "    {\"siteswap\": \"3\", \"title\": \"Reverse Cascade\", \"style\": \"Reverse\"},\n"
              "    {\"siteswap\": \"3\", \"style\": \"Reverse\"},\n"
              "    {\"siteswap\": \"3\", \"title\": \"Cascade\"}\n]\n");
    start();
    EXPECT_EQ(rowTexts(), rows);
    EXPECT_EQ(rowTexts(Qt::ToolTipRole), tips);
    EXPECT_TRUE(problems_.empty()) << problems_.front().toStdString();
}

// What a later version wrote into an entry stays through an edit, its undo and a restart.
TEST_F(ListEntries, MembersOfALaterVersionSurviveEditsAndRestart) {
    const QByteArray file =
        "[\n    {\"siteswap\": \"3\", \"title\": \"Cascade\", \"rating\": [5, {\"by\": \"me\"}]},"
        "\n    \"5\"\n]\n";
    home_.write(home_.listPath(), file);
    start();
    EXPECT_EQ(rowTexts(), (QStringList{"Cascade: 3", "5"}));
    table().selectRow(0);
    list().removeSiteSwap();
    EXPECT_EQ(rowTexts(), (QStringList{"5"}));
    typeUndo(document_);
    EXPECT_EQ(rowTexts(), (QStringList{"Cascade: 3", "5"}));
    enter("441");
    stop();
    // left(size - 3) drops the closing "\n]\n". Adding ",\n    \"441\"\n]\n" gives the expected
    // file, with "rating" kept as it was read.
    EXPECT_EQ(TempHome::read(home_.listPath()), file.left(file.size() - 3) + ",\n    \"441\"\n]\n");
    EXPECT_TRUE(problems_.empty()) << problems_.front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(home_.listPath() + ".unreadable"));
}

TEST_F(ListEntries, TheWindowIsNamedAfterTheEntryItPlays) {
    home_.write(home_.listPath(), kTricks);
    start();
    // Not playing, so each click shows its row at once and the title can be checked right away.
    view().setIsPlaying(false);  // each row shown at once, without a hand-over
    auto click = [&](int row) {
        mouse(QEvent::MouseButtonPress, rowCentre(row), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, rowCentre(row), Qt::NoButton);
    };
    click(0);
    EXPECT_EQ(document_->windowTitle(), "Mills Mess");
    const auto millsMess = view().siteSwap();
    click(1);
    EXPECT_EQ(document_->windowTitle(), "Reverse Cascade");
    // The two entries share the siteswap "3" but differ in style, so they get different pattern
    // objects.
    EXPECT_NE(view().siteSwap(), millsMess) << "each entry is laid out on its own";
    EXPECT_EQ(table().selectedRow(), 1) << "not the first row of its siteswap";
    click(2);
    EXPECT_EQ(document_->windowTitle(), "3");
    EXPECT_EQ(table().selectedRow(), 2);

    view().setIsPlaying(true);
    click(0);
    ASSERT_TRUE(stepUntil([&] { return !view().transitionInProgress(); }));
    // After the hand-over, row 0's pattern is the same object as the first time, not a new one.
    EXPECT_EQ(view().siteSwap(), millsMess);
    EXPECT_EQ(document_->windowTitle(), "Mills Mess");
    EXPECT_EQ(table().selectedRow(), 0);
}

TEST_F(ListEntries, F2GivesARowATitleThatUndoTakesBack) {
    writeList({"5", "3", "441"});
    start();
    view().setIsPlaying(false);
    table().selectRow(1);
    ASSERT_EQ(document_->windowTitle(), "3");
    QTest::keyClick(&table(), Qt::Key_F2);
    auto* dialog = list().window()->findChild<QInputDialog*>();
    ASSERT_NE(dialog, nullptr);
    // The spaces around the name are dropped; the row shows "Cascade: 3".
    dialog->setTextValue(QStringLiteral(" Cascade "));
    dialog->accept();
    EXPECT_EQ(rowTexts(), (QStringList{"5", "Cascade: 3", "441"}));
    EXPECT_EQ(document_->windowTitle(), "Cascade");
    EXPECT_EQ(delegate_->undoItem()->text(), "Undo Rename 3");

    typeUndo(list().window());
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3", "441"}));
    EXPECT_EQ(document_->windowTitle(), "3");
    typeUndo(list().window(), true);
    EXPECT_EQ(rowTexts(), (QStringList{"5", "Cascade: 3", "441"}));
    EXPECT_EQ(document_->windowTitle(), "Cascade") << "the window still plays that entry";
    EXPECT_EQ(table().selectedRow(), 1);

    // Two rows may not become the same entry.
    enter("3");
    const int undoSteps = list().undoStack().count();
    // Giving row 3, the newly added "3", the title Cascade would make it equal to row 1. It is
    // refused with that reason and pushes no undo step.
    const Result<> twice = list().renameEntry(3, QStringLiteral("Cascade"));
    ASSERT_FALSE(twice.ok());
    EXPECT_EQ(twice.why(), "the list holds Cascade: 3 already");
    EXPECT_EQ(rowTexts(), (QStringList{"5", "Cascade: 3", "441", "3"}));
    EXPECT_EQ(list().undoStack().count(), undoSteps);

    stop();
    start();
    EXPECT_EQ(rowTexts(), (QStringList{"5", "Cascade: 3", "441", "3"}));
}

}  // namespace

namespace {

// Where hand 0 goes over one loop of a pattern, at its farthest across the body.
float leastHandX(SiteSwap& pattern) {
    // This starts far above any real x, so the first point sampled replaces it.
    float least = 1e9f;
    for (float t = pattern.startLoop(); t < pattern.endLoop(); t += 0.5f) {
        // The points are computed at time t before hand 0's point is read.
        pattern.computePointsAtTime(t);
        least = std::min(least, pattern.pointForHandNumber(0).x);
    }
    return least;
}

}  // namespace

// A JuggleMaster library's styles ride with its patterns into the list, are laid out there,
// and come back after a restart.
TEST_F(ListEntries, AJuggleMasterLibraryKeepsItsStylesThroughTheListFileAndARestart) {
    writeList({"5"});
    start();
    const QString library = QDir(home_.path()).filePath("tricks.jm");
    // A "%" line gives a style to the patterns that follow it. The line after "%Wide and low"
    // gives that style's hand positions, and "%Normal" clears the style again.
    home_.write(library,
                "3 Cascade\n"
                "%Mills Mess\n"
                "3 Mills Mess\n"
                "%Wide and low\n"
                "{24,-4}{16,2}\n"
                "3 Low cascade\n"
                "%Normal\n"
                "3 Cascade again\n");
    ASSERT_TRUE(list().importPatterns(library).ok());
    const QStringList rows{"5", "Cascade: 3", "Mills Mess: 3", "Low cascade: 3",
                           "Cascade again: 3"};
    EXPECT_EQ(rowTexts(), rows);
    const QList<ListEntry> imported = list().model().entries();
    ASSERT_EQ(imported.size(), 5);
    EXPECT_EQ(imported[2].style, "Mills Mess");
    // The stored style keeps its name, with every number multiplied by 2.5: 24 → 60, -4 → -10, 16
    // → 40, 2 → 5.
    EXPECT_EQ(imported[3].style, "Wide and low: {60,-10}{40,5}");
    // The entry after "%Normal" carries no style at all.
    EXPECT_TRUE(imported[4].style.isEmpty());

    // The styled rows are laid out in their styles: in Mills Mess the right hand reaches
    // across the centre line, in the plain cascade never.
    const auto plain = list().model().patternFor(1);
    const auto mills = list().model().patternFor(2);
    ASSERT_TRUE(plain && mills);
    // The plain cascade keeps hand 0 at x above zero for the whole loop, while Mills Mess takes it
    // below zero.
    EXPECT_GT(leastHandX(*plain), 0.0f);
    EXPECT_LT(leastHandX(*mills), 0.0f);

    stop();
    start();
    EXPECT_EQ(rowTexts(), rows);
    // After a restart the entries compare equal to the imported ones, styles included, and row 2
    // is again laid out as Mills Mess.
    EXPECT_EQ(list().model().entries(), imported);
    const auto millsAgain = list().model().patternFor(2);
    ASSERT_TRUE(millsAgain);
    EXPECT_LT(leastHandX(*millsAgain), 0.0f);
}
