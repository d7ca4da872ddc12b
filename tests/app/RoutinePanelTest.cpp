#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QUndoStack>

#include "AppFixture.h"
#include "app/DiagramWindowController.h"
#include "app/GeneratorWindowController.h"
#include "app/PanelWindow.h"
#include "app/RoutineListModel.h"
#include "app/RoutineWindowController.h"
#include "transition/Transition.h"
#include "view/DiagramView.h"

namespace {

using RoutinePanel = AppFixture;

RoutineWindowController& routinePanel() {
    return RoutineWindowController::sharedWindowController();
}

// The routine as "siteswap×loops" items, in order.
QStringList routineShown() {
    QStringList shown;
    for (const RoutineListModel::Entry& entry : routinePanel().model()->entries()) {
        shown.append(
            QStringLiteral("%1x%2").arg(QString::fromStdString(entry.siteswap)).arg(entry.loops));
    }
    return shown;
}

class RoutineDrags : public AppFixture {
  protected:
    // Opens the Routine panel with its key, from the document window.
    void openRoutine() {
        QTest::keyClick(document_, Qt::Key_6, Qt::ControlModifier);
        ASSERT_TRUE(routinePanel().isVisible());
    }
    SiteSwapTableView& routineTable() { return *routinePanel().table(); }
    QPoint routineRow(int row) {
        return routineTable().visualRect(routineTable().model()->index(row, 0)).center();
    }
    // A list row dragged onto a point of the routine's table, as the list's own moves go.
    void dragToRoutine(const QString& key, QPoint inRoutine) {
        const int row = static_cast<int>(keys().indexOf(key));
        const QPoint to =
            table().viewport()->mapFromGlobal(routineTable().viewport()->mapToGlobal(inRoutine));
        drag(rowCentre(row), to);
    }
    void clickListRow(const QString& key) {
        const QPoint at = rowCentre(static_cast<int>(keys().indexOf(key)));
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void setLoops(int row, int loops) {
        QTest::mouseClick(routineTable().viewport(), Qt::LeftButton, {}, routineRow(row));
        QSpinBox* field = routinePanel().loopsField();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QString::number(loops));
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString undoText() { return delegate_->undoItem()->text(); }
};

// GIVEN the Routine panel opened with Ctrl+6 WHEN entries come from the list by Add to
// Routine and by drags, loops are typed, an entry is dragged to another place and one is
// deleted THEN the routine shows each change, each is one named step, and undo and redo
// walk them back and forth exactly.
TEST_F(RoutineDrags, BuildsTheRoutineFromTheListOneUndoableStepAtATime) {
    start();
    openRoutine();
    std::vector<QStringList> states{routineShown()};
    std::vector<QString> names;
    auto step = [&](const QString& name, const QStringList& expected) {
        EXPECT_EQ(routineShown(), expected) << name.toStdString();
        EXPECT_EQ(undoText(), "Undo " + name);
        states.push_back(routineShown());
        names.push_back(name);
    };

    clickListRow("5");
    QTest::keyClick(table().viewport(), Qt::Key_R, Qt::ControlModifier);
    step("Add to Routine 5", {"5x1"});
    dragToRoutine("7", routineRow(0));
    step("Add to Routine 7", {"7x1", "5x1"});
    dragToRoutine("95551", routineRow(1) + QPoint(0, 100));  // below the rows: at the end
    step("Add to Routine 95551", {"7x1", "5x1", "95551x1"});
    setLoops(1, 4);
    step("Loops of 5", {"7x1", "5x4", "95551x1"});
    // Stepping the field up twice more is still one change of that entry's loops.
    QTest::keyClick(routinePanel().loopsField(), Qt::Key_Up);
    QTest::keyClick(routinePanel().loopsField(), Qt::Key_Up);
    EXPECT_EQ(routineShown(), (QStringList{"7x1", "5x6", "95551x1"}));
    states.back() = routineShown();
    EXPECT_EQ(undoText(), "Undo Loops of 5");
    {
        // A drag inside the routine moves the entry.
        SiteSwapTableView& t = routineTable();
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, at, t.viewport()->mapToGlobal(at), Qt::LeftButton, held,
                              Qt::NoModifier);
            QApplication::sendEvent(t.viewport(), &event);
        };
        send(QEvent::MouseButtonPress, routineRow(0), Qt::LeftButton);
        send(QEvent::MouseMove, (routineRow(0) + routineRow(2)) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, routineRow(2), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, routineRow(2), Qt::NoButton);
    }
    step("Move 7 in Routine", {"5x6", "95551x1", "7x1"});
    QTest::mouseClick(routineTable().viewport(), Qt::LeftButton, {}, routineRow(1));
    QTest::keyClick(routineTable().viewport(), Qt::Key_Delete);
    step("Remove 95551 from Routine", {"5x6", "7x1"});
    EXPECT_TRUE(routinePanel().status()->text().startsWith("2 patterns, 7 loops, "))
        << routinePanel().status()->text().toStdString();
    EXPECT_EQ(keys(), SiteSwapWindowController::defaultSiteSwapList()) << "the list unchanged";

    for (std::size_t i = names.size(); i-- > 0;) {
        QTest::keyClick(document_, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(routineShown(), states[i]) << "undo " << names[i].toStdString();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        QTest::keyClick(document_, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(routineShown(), states[i + 1]) << "redo " << names[i].toStdString();
    }
    EXPECT_TRUE(list().needsToSave());
}

// GIVEN a routine of two patterns WHEN Play is clicked THEN the window in front plays it,
// its title naming the pattern now and the one coming, and turning over as the routine goes
// on; space pauses it and the arrow keys step it; choosing a list row ends it. A routine of
// nothing the program can show is refused with the reason.
TEST_F(RoutineDrags, PlaysInTheWindowInFrontAndNamesThePatternComing) {
    start();
    openRoutine();
    list().routine().insert(-1, {"54"});
    QTest::mouseClick(routinePanel().playButton(), Qt::LeftButton);
    EXPECT_EQ(view().routine(), nullptr);
    EXPECT_TRUE(routinePanel().status()->text().startsWith("It cannot be played: "))
        << routinePanel().status()->text().toStdString();

    list().routine().insert(-1, {"441", "531"});
    EXPECT_TRUE(routinePanel().status()->text().contains(
        QRegularExpression("^3 patterns, 3 loops, [0-9]+ beats$")))
        << routinePanel().status()->text().toStdString();
    makeMain(routinePanel().window());
    QTest::mouseClick(routinePanel().playButton(), Qt::LeftButton);
    ASSERT_NE(view().routine(), nullptr);
    EXPECT_EQ(view().routine()->entries().size(), 2u) << "the grey entry is passed over";
    EXPECT_TRUE(view().isPlaying());
    EXPECT_EQ(document_->windowTitle(), "441, next 531");
    ASSERT_TRUE(stepUntil([&] { return document_->windowTitle() == "531, next 441"; }));

    makeMain(document_);
    QTest::keyClick(&document_->viewWidget(), Qt::Key_Space);
    EXPECT_FALSE(view().isPlaying());
    const float paused = view().time();
    QTest::keyClick(&document_->viewWidget(), Qt::Key_Right);
    EXPECT_GT(view().time(), paused);
    EXPECT_NE(view().routine(), nullptr);

    clickListRow("7");
    EXPECT_EQ(view().routine(), nullptr);
    EXPECT_EQ(shownSequence(), "7");
}

// GIVEN a routine from 3 balls to 5 playing WHEN the Diagram is open THEN it shows the
// pattern playing, the bridge's throws ahead and the pattern after it, and names all three.
TEST_F(RoutineDrags, TheDiagramShowsTheBridgeAhead) {
    start();
    list().routine().insert(-1, {"3", "5"});
    openRoutine();
    QTest::keyClick(document_, Qt::Key_4, Qt::ControlModifier);
    QTest::mouseClick(routinePanel().playButton(), Qt::LeftButton);
    ASSERT_NE(view().routine(), nullptr);
    const RoutineSegment& first = view().routine()->segments()[0];
    ASSERT_FALSE(first.bridge.empty());
    ASSERT_GT(first.bridgeEnd, first.end);
    view().nextFrame(view().frameTimer());
    const DiagramView& diagram = DiagramWindowController::sharedWindowController().diagramView();
    EXPECT_EQ(diagram.notation().text, "3  " + first.bridge + "  5");
    ASSERT_EQ(diagram.segments().size(), 3u);
    EXPECT_NE(dynamic_cast<const Transition*>(diagram.segments()[1].pattern.get()), nullptr);
    int bridgeThrows = 0;
    for (const LadderThrow& t : diagram.throws()) {
        bridgeThrows += t.throwTime >= first.end && t.throwTime < first.bridgeEnd;
    }
    EXPECT_GT(bridgeThrows, 0);
}

// GIVEN a routine in the list file with an entry that is no siteswap WHEN the application
// starts, the routine changes and the application quits and starts again THEN the entry is
// there, grey, with its loops, title and style, and the routine comes back as it was left.
TEST_F(RoutinePanel, IsKeptInTheListFileWithEntriesItCannotShow) {
    home_.write(home_.listPath(), R"([
    "5",
    {"routine": "mine", "entries": [
        {"siteswap": "441", "loops": 3, "title": "Shower-ish", "style": "Mills Mess"},
        {"siteswap": "54", "loops": 2}
    ]},
    {"routine": "another", "entries": [{"siteswap": "3", "loops": 1}]}
])");
    start();
    RoutineListModel& routine = list().routine();
    ASSERT_EQ(routineShown(), (QStringList{"441x3", "54x2"}));
    EXPECT_TRUE(problems_.empty()) << problems_.front().toStdString();
    EXPECT_EQ(routine.data(routine.index(0, 0), Qt::DisplayRole).toString(), "Shower-ish");
    EXPECT_FALSE(routine.data(routine.index(0, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(routine.data(routine.index(1, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::gray));
    EXPECT_FALSE(routine.refusal(1).isEmpty());

    routine.setLoops(0, 5);
    routine.insert(-1, {"531"});
    stop();
    start();
    ASSERT_EQ(routineShown(), (QStringList{"441x5", "54x2", "531x1"}));
    EXPECT_EQ(list().routine().entries()[0].title, "Shower-ish");
    EXPECT_EQ(list().routine().entries()[0].style, "Mills Mess");
    ASSERT_EQ(list().routine().routinesToKeep().size(), 2u);
    EXPECT_EQ(list().routine().routinesToKeep()[1].name, "another");
    EXPECT_EQ(keys(), QStringList{"5"});
    EXPECT_FALSE(QFile::exists(home_.listPath() + ".unreadable"));
}

// GIVEN generated results WHEN two are selected and Practise These is clicked THEN they are
// the routine (what it held before is replaced), the Routine panel is in front, and one
// undo brings the old routine back.
TEST_F(RoutinePanel, PractisesGeneratedPatterns) {
    start();
    list().routine().insert(-1, {"5"});
    GeneratorWindowController& generator = GeneratorWindowController::sharedWindowController();
    generator.showWindow();
    generator.generate();
    for (int i = 0; i < 400 && generator.isSearching(); ++i) {
        QTest::qWait(25);
    }
    QTest::qWait(100);
    QListWidget* results = generator.results();
    ASSERT_GE(results->count(), 3);
    EXPECT_FALSE(generator.practiseButton()->isEnabled());
    const QString first = results->item(0)->text();
    const QString third = results->item(2)->text();
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(results->item(0)).center());
    QTest::mouseClick(results->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      results->visualItemRect(results->item(2)).center());
    QTest::mouseClick(generator.practiseButton(), Qt::LeftButton);
    EXPECT_EQ(routineShown(), (QStringList{first + "x1", third + "x1"}));
    EXPECT_TRUE(routinePanel().isVisible());
    EXPECT_EQ(delegate_->undoItem()->text(), "Undo Practise 2 Siteswaps");
    delegate_->undoItem()->trigger();
    EXPECT_EQ(routineShown(), QStringList{"5x1"});
}

}  // namespace
