// Edit > Hand Style... gives the selected list entry a hand style: the window playing it
// juggles in that style, and undo, redo and the list file keep the choice.

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QUndoStack>

#include "AppFixture.h"
#include "app/HandStyleDialog.h"
#include "app/PanelWindow.h"
#include "app/SiteSwapListModel.h"

namespace {

// Helpers that drive the hand style dialog the way a user would, with clicks and key presses, and
// that probe where hand 0 of the shown pattern goes.
class HandStyles : public AppFixture {
  protected:
    void click(int row) {
        // A full click is a press and then a release at the same point; the release carries no
        // button, because none is held any more.
        mouse(QEvent::MouseButtonPress, rowCentre(row), Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, rowCentre(row), Qt::NoButton);
    }
    // Ctrl+Shift+H in `window`: the dialog it opens, if any.
    static HandStyleDialog* openDialog(QWidget* window) {
        // The window is made main first so that the shortcut reaches it. The key goes to the
        // focused widget when there is one, and otherwise to the window itself.
        makeMain(window);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window, Qt::Key_H,
                        Qt::ControlModifier | Qt::ShiftModifier);
        // The result is null when no modal widget is up, or when the one up is not a
        // HandStyleDialog. The tests use null to check that the dialog was refused.
        return dynamic_cast<HandStyleDialog*>(QApplication::activeModalWidget());
    }
    static void pick(HandStyleDialog& dialog, const QString& typed) {
        dialog.styles().setFocus();
        QTest::keyClicks(&dialog.styles(), typed);  // the combo box finds it as typed
    }
    static void typeScale(QDoubleSpinBox& box, const QString& value) {
        box.setFocus();
        // Ctrl+A selects the text already in the box, so the typed value replaces it instead of
        // being added to it.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&box, value);
    }
    static void pressOk(HandStyleDialog& dialog) {
        QWidget* focus = dialog.focusWidget();
        // Return goes to the widget with focus so that the dialog's default button accepts it.
        // settle() then lets the work queued by the change run before the test checks anything.
        QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Return);
        settle();
    }
    void finishHandOver() {
        // This is an ASSERT inside a void helper, so a hand-over that never ends fails the test at
        // this point.
        ASSERT_TRUE(stepUntil([&] { return !view().transitionInProgress(); }));
    }
    // Whether the first hand reaches across the centre line within a few loops of "3".
    bool handZeroCrosses() {
        // An x below zero means hand 0 has reached past the centre line. A plain cascade never
        // gets there, while Mills Mess does.
        return stepUntil([&] { return view().siteSwap()->pointForHandNumber(0).x < 0.0f; }, 300);
    }
    QString tip(int row) { return rowTexts(Qt::ToolTipRole).at(row); }
};

TEST_F(HandStyles, MillsMessForThreeIsJuggledUndoneRedoneAndKept) {
    // Row 0 is "5" and row 1 is "3", so clicking row 1 starts a hand-over to "3".
    writeList({"5", "3"});
    start();
    view().setIsPlaying(true);
    click(1);
    finishHandOver();
    ASSERT_EQ(shownSequence(), "3");
    // This baseline is what makes the later handZeroCrosses() results mean something: without
    // Mills Mess the hand stays on its side.
    EXPECT_FALSE(handZeroCrosses()) << "the plain cascade stays on its own side";

    HandStyleDialog* dialog = openDialog(document_);
    ASSERT_NE(dialog, nullptr);
    // An entry with no style opens the dialog at "Normal" with a width of 1.0.
    EXPECT_EQ(dialog->styles().currentText(), "Normal");
    EXPECT_EQ(dialog->width().value(), 1.0);
    pick(*dialog, "Mills");
    EXPECT_EQ(dialog->styles().currentText(), "Mills Mess");
    pressOk(*dialog);
    EXPECT_TRUE(view().transitionInProgress()) << "a playing window hands over";
    finishHandOver();
    EXPECT_EQ(view().siteSwap()->style().name(), "Mills Mess");
    EXPECT_TRUE(handZeroCrosses());
    // Setting a style leaves the row's text unchanged; only the tooltip shows it, on a second
    // line.
    EXPECT_EQ(rowTexts(), (QStringList{"5", "3"}));
    EXPECT_EQ(tip(1), "3\nHand style: Mills Mess");
    EXPECT_EQ(table().selectedRow(), 1);
    EXPECT_EQ(delegate_->undoItem()->text(), "Undo Hand Style");

    // Undo is typed in the document window and redo in the list's panel, so both windows reach the
    // same undo stack.
    typeUndo(document_);
    EXPECT_EQ(tip(1), "3");
    finishHandOver();
    EXPECT_TRUE(view().siteSwap()->style().isDefault());
    EXPECT_FALSE(handZeroCrosses());
    EXPECT_EQ(table().selectedRow(), 1);
    typeUndo(list().window(), true);
    EXPECT_EQ(tip(1), "3\nHand style: Mills Mess");
    finishHandOver();
    EXPECT_TRUE(handZeroCrosses()) << "redo lays it out in the style again";

    stop();
    // A plain entry is written as a bare string, and an entry with a style as an object holding
    // the siteswap and the style.
    EXPECT_EQ(TempHome::read(home_.listPath()),
              "[\n    \"5\",\n    {\"siteswap\": \"3\", \"style\": \"Mills Mess\"}\n]\n");
    start();
    EXPECT_EQ(tip(1), "3\nHand style: Mills Mess");
    // The message after << is only built when the check fails, so front() is only called on a list
    // that is not empty.
    EXPECT_TRUE(problems_.empty()) << problems_.front().toStdString();
}

TEST_F(HandStyles, CustomLinesStayScaledAndTwinsAndHandOversAreRefused) {
    // The third entry carries its own hand lines instead of a style name. The dialog shows these
    // as "Custom".
    home_.write(home_.listPath(), R"([
        "3",
        {"siteswap": "3", "style": "Reverse"},
        {"siteswap": "3", "title": "Mine", "style": "{20,0}{5,0} {30,0}{10,0}"}
    ])");
    start();
    view().setIsPlaying(false);

    // Lines the entry came with are offered as they are, and scaled.
    click(2);
    HandStyleDialog* dialog = openDialog(list().window());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->styles().currentText(), "Custom");
    typeScale(dialog->width(), "1.5");
    pressOk(*dialog);
    // Accepting with width 1.5 keeps the lines as they were and adds ", width 1.5" to the stored
    // style text.
    EXPECT_EQ(list().model().entries()[2].style, "{20,0}{5,0} {30,0}{10,0}, width 1.5");
    EXPECT_EQ(view().siteSwap()->style().width(), 1.5f) << "a paused window shows it at once";
    // The window takes the entry's title "Mine", not its siteswap.
    EXPECT_EQ(document_->windowTitle(), "Mine");
    dialog = openDialog(list().window());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->styles().currentText(), "Custom");
    // Opening the dialog again reads the width back from the stored style.
    EXPECT_EQ(dialog->width().value(), 1.5);
    // Rejecting the dialog changes nothing; settle() lets it close before the next click.
    dialog->reject();
    settle();

    // The plain "3" in Reverse would be the second row over again.
    click(0);
    // The undo count is noted here so the test can show that a refused change adds no undo step.
    const int steps = list().undoStack().count();
    dialog = openDialog(list().window());
    ASSERT_NE(dialog, nullptr);
    pick(*dialog, "Rev");
    pressOk(*dialog);
    ASSERT_EQ(problems_.size(), 1u);
    // Row 0 with Reverse would be equal to row 1 in both siteswap and style. The change is refused
    // with one message, and row 0 keeps its empty style.
    EXPECT_EQ(problems_.front(),
              "The hand style could not be changed: the list holds 3 in that style already.");
    EXPECT_EQ(list().model().entries()[0].style, "");
    EXPECT_EQ(list().undoStack().count(), steps);

    // No dialog while a hand-over is under way, as for every change of the list.
    view().setIsPlaying(true);
    click(1);
    // Clicking row 1 while playing starts a hand-over, and the check relies on it still running.
    ASSERT_TRUE(view().transitionInProgress());
    const int beeps = toolkit_.beeps;
    EXPECT_EQ(openDialog(document_), nullptr);
    // The refusal shows no dialog. It beeps exactly once instead.
    EXPECT_EQ(toolkit_.beeps, beeps + 1);
}

}  // namespace
