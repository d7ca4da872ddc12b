// List entries carry a title, a hand style and the text they were read from: equal
// siteswaps told apart by either stay apart through import, undo, the list file and a
// restart, and a window is named after the entry it plays.

#include <QAction>
#include <QInputDialog>
#include <QUndoStack>

#include "AppFixture.h"
#include "app/PanelWindow.h"

namespace {

using ListEntries = AppFixture;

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
    EXPECT_EQ(imported->added, 3);
    EXPECT_EQ(imported->alreadyThere, 2);
    ASSERT_TRUE(list().importPatterns(cascade).ok());
    const QStringList rows{"5", "3", "Mills Mess: 3", "Reverse Cascade: 3", "3", "Cascade: 3"};
    EXPECT_EQ(rowTexts(), rows);
    const QStringList tips = rowTexts(Qt::ToolTipRole);
    EXPECT_EQ(tips[3], "Reverse Cascade\n3\nHand style: Reverse");
    EXPECT_EQ(tips[4], "3\nHand style: Reverse");

    typeUndo(document_);
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3", "Mills Mess: 3", "Reverse Cascade: 3", "3"}));
    typeUndo(document_);
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3"}));
    typeUndo(document_, true);
    typeUndo(document_, true);
    EXPECT_EQ(rowTexts(), rows);
    EXPECT_EQ(rowTexts(Qt::ToolTipRole), tips) << "redo brings the styles back";

    stop();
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

TEST_F(ListEntries, TheWindowIsNamedAfterTheEntryItPlays) {
    home_.write(home_.listPath(), kTricks);
    start();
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
    EXPECT_NE(view().siteSwap(), millsMess) << "each entry is laid out on its own";
    EXPECT_EQ(table().selectedRow(), 1) << "not the first row of its siteswap";
    click(2);
    EXPECT_EQ(document_->windowTitle(), "3");
    EXPECT_EQ(table().selectedRow(), 2);

    view().setIsPlaying(true);
    click(0);
    ASSERT_TRUE(stepUntil([&] { return !view().transitionInProgress(); }));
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
