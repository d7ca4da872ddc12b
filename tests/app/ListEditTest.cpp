// Nothing the user puts in the list is lost: every change can be undone from any window,
// entries the program cannot show are kept, pattern files are imported and the list exported.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QUndoStack>

#include "AppFixture.h"
#include "FileSizeLimit.h"
#include "app/PanelWindow.h"
#include "app/SettingsWindowController.h"
#include "app/SiteSwapListModel.h"
#include "app/ValueSlider.h"

namespace {

// Four distinct siteswaps, written as the list file before most tests start.
const QStringList kAbcd{"3", "441", "531", "51"};

using ListEdit = AppFixture;

TEST_F(ListEdit, EveryKindOfChangeIsUndoneAndRedoneInPlace) {
    writeList(kAbcd);
    start();
    // start() has added "5" at the end, for the first window, so there are five keys.
    const QStringList start = keys();  // "5" was added for the first window
    ASSERT_EQ(start, (QStringList{"3", "441", "531", "51", "5"}));
    QWidget* panel = list().window();

    // Delete, from the table's own key.
    table().selectRow(1);
    // Backspace on the table deletes the selected row: row 1 is "441".
    QTest::keyClick(&table(), Qt::Key_Backspace);
    EXPECT_EQ(keys(), (QStringList{"3", "531", "51", "5"}));
    typeUndo(panel);
    EXPECT_EQ(keys(), start) << "441 back in its place";
    // The second argument set to true types redo instead of undo.
    typeUndo(panel, true);
    EXPECT_EQ(keys(), (QStringList{"3", "531", "51", "5"}));
    typeUndo(panel);

    // Move, by dragging.
    drag(rowCentre(0), rowCentre(3));
    EXPECT_EQ(keys(), (QStringList{"441", "531", "51", "3", "5"}));
    typeUndo(document_);  // from the document window
    EXPECT_EQ(keys(), start);

    // Add, from the entry field.
    enter("97531");
    EXPECT_EQ(keys().last(), "97531");
    EXPECT_EQ(shownSequence(), "97531");
    delegate_->showSettings();
    // Undo typed in the settings panel reaches the list's undo stack as well.
    typeUndo(SettingsWindowController::sharedWindowController().window());  // from a panel
    EXPECT_EQ(keys(), start);
    EXPECT_EQ(shownSequence(), "97531") << "undo changes the list, not the animation";
    // After the undo the list still differs from the file, which lacks the "5" start() added, so
    // it still needs to be saved.
    EXPECT_TRUE(list().needsToSave());

    EXPECT_EQ(delegate_->redoItem()->text(), "Redo Add 97531");
    // A new change dropped the undone move; what is left is the window's own "5".
    EXPECT_EQ(delegate_->undoItem()->text(), "Undo Add 5");

    // What undo brought back is what is written.
    stop();
    // The file that stop() writes holds exactly the keys that undo restored.
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings, start);
}

// The table moves rows through the model's own interface: a move made there, of any
// block, is one step to undo, as a drag is.
TEST_F(ListEdit, AMoveThroughTheModelIsOneStepToUndo) {
    writeList(kAbcd);
    // With false, no "5" is added: after the undo the keys equal kAbcd exactly.
    start(false);
    const QStringList moved{"531", "51", "3", "441"};
    // This moves the block of 2 rows that starts at row 2 ("531" and "51") to before row 0. That
    // gives {"531","51","3","441"}, and the undo text names the first row moved.
    ASSERT_TRUE(list().model().moveRows(QModelIndex(), 2, 2, QModelIndex(), 0));
    EXPECT_EQ(keys(), moved);
    EXPECT_TRUE(list().needsToSave());
    EXPECT_EQ(delegate_->undoItem()->text(), "Undo Move 531");
    list().undoStack().undo();
    EXPECT_EQ(keys(), kAbcd);
    list().undoStack().redo();
    EXPECT_EQ(keys(), moved);
}

TEST_F(ListEdit, EntriesThatAreNoSiteswapsAreKeptGreyLeftAloneAndWrittenBack) {
    // The second "531" is dropped as a duplicate. "54" and the empty entry are not siteswaps the
    // program can show, but they are kept.
    writeList({"531", "54", "531", "", "5"});
    start();
    EXPECT_EQ(keys(), (QStringList{"531", "54", "", "5"})) << "only the second 531 goes";

    QAbstractItemModel* model = table().model();
    const QModelIndex bad = model->index(1, 0);
    // A row that cannot be shown is drawn grey, and its tooltip starts with its key and then a
    // newline before the reason.
    EXPECT_EQ(model->data(bad, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    EXPECT_TRUE(model->data(bad, Qt::ToolTipRole).toString().startsWith("54\n"));
    EXPECT_FALSE(list().refusalForKey("54").isEmpty());
    // A row that can be shown sets no foreground colour, so the role's value is invalid.
    EXPECT_FALSE(model->data(model->index(0, 0), Qt::ForegroundRole).isValid());

    view().setIsPlaying(true);
    mouse(QEvent::MouseButtonPress, rowCentre(1), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, rowCentre(1), Qt::NoButton);
    // Clicking a row that cannot be shown still selects it, but the window keeps playing "5" and
    // starts no hand-over.
    EXPECT_EQ(selectedKey(), "54");
    EXPECT_EQ(shownSequence(), "5");
    EXPECT_FALSE(view().transitionInProgress()) << "the animation goes on as it was";

    enter("3");
    stop();
    // On writing, the grey and empty entries are kept in their places, and the new "3" goes at the
    // end.
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings,
              (QStringList{"531", "54", "", "5", "3"}));
}

TEST_F(ListEdit, ImportAppendsWhatIsNewInFileOrderAndUndoTakesItAllBack) {
    writeList({"5", "3"});
    start();
    const QString file = QDir(home_.path()).filePath("practice.jm");
    // CRLF lines; the lines starting with ";" and "/" add no pattern. "3" and the second "441" are
    // already present, so 3 of the 5 pattern lines are added, and "54" among them is grey.
    home_.write(file,
                "; practice\r\n/Three\r\n3\r\n441\tBox\r\n54 no\r\n441\tBox\r\n"
                "531 Shower\r\n");
    delegate_->importPatterns(file);
    EXPECT_EQ(keys(), (QStringList{"5", "3", "441", "54", "531"}));
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_EQ(problems_[0],
              "3 patterns added to the end of the list from practice.jm. 1 of them is not a "
              "siteswap this program can show; it is kept in the list, in grey. 2 were already "
              "in the list.");
    EXPECT_FALSE(list().refusalForKey("54").isEmpty());

    // One undo takes back the whole import, including the refusal recorded for "54".
    typeUndo(document_);
    EXPECT_EQ(keys(), (QStringList{"5", "3"}));
    EXPECT_TRUE(list().refusalForKey("54").isEmpty());
    typeUndo(document_, true);
    EXPECT_EQ(keys(), (QStringList{"5", "3", "441", "54", "531"}));

    // A file that cannot be opened is reported in one new message and leaves the five keys as they
    // are.
    delegate_->importPatterns(QDir(home_.path()).filePath("missing.jm"));
    ASSERT_EQ(problems_.size(), 2u);
    EXPECT_EQ(problems_[1], "missing.jm could not be imported: it cannot be opened.");
    EXPECT_EQ(keys().size(), 5);
}

TEST_F(ListEdit, ImportListsPeerLettersAsReadHereAndKeepsPassingLinesGrey) {
    writeList({"5"});
    start();
    const QString jm = QDir(home_.path()).filePath("letters.jm");
    // One valid line, one line written in letters, and one passing pattern. The .jml line below
    // adds hss=4 to its pattern.
    home_.write(jm, "531 Box\nera\n<3p|3p> Passing\n");
    const QString jml = QDir(home_.path()).filePath("four.jml");
    home_.write(jml,
                "<jml><patternlist><line display=\"Four hands\" notation=\"siteswap\">"
                "pattern=7862678682;hss=4</line></patternlist></jml>\n");
    delegate_->importPatterns(jm);
    delegate_->importPatterns(jml);
    // The key keeps ";hss=4", so the entry is not read as the bare solo pattern.
    EXPECT_EQ(keys(), (QStringList{"5", "531", "e{27}a", "<3p|3p>", "7862678682;hss=4"}))
        << "the pattern alone would be a solo 6-ball siteswap";

    QAbstractItemModel* model = table().model();
    // The row shows "era" as read, while its key and tooltip give the form the program writes.
    EXPECT_EQ(model->data(model->index(2, 0), Qt::DisplayRole).toString(), "era");
    EXPECT_TRUE(model->data(model->index(2, 0), Qt::ToolTipRole)
                    .toString()
                    .contains("e{27}a: how this program writes it"));
    // Rows 3 and 4 are passing patterns: they are grey, their tooltip mentions passing, and they
    // have no SiteSwap object.
    for (const int row : {3, 4}) {
        const QModelIndex passing = model->index(row, 0);
        EXPECT_EQ(model->data(passing, Qt::ForegroundRole).value<QBrush>().color(),
                  QColor(Qt::gray));
        EXPECT_TRUE(model->data(passing, Qt::ToolTipRole).toString().contains("passing"))
            << keys()[row].toStdString();
        EXPECT_EQ(list().siteSwapForKey(keys()[row]), nullptr);
    }
    const QStringList imported = keys();
    stop();
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings, imported) << "kept as imported";
}

TEST_F(ListEdit, AnImportedRowKeepsItsTextThroughUndoAndARestart) {
    writeList({"5", "e{27}a"});
    start();
    const QString jm = QDir(home_.path()).filePath("letters.jm");
    // "era" matches the existing "e{27}a" and is counted as already there. "ra" is added with the
    // key "{27}a" and shown as "ra". "531" is added.
    home_.write(jm, "era\nra\n531\n");
    ASSERT_TRUE(list().importPatterns(jm).ok());
    const QStringList imported{"5", "e{27}a", "{27}a", "531"};
    ASSERT_EQ(keys(), imported);
    auto shown = [&] {
        const QAbstractItemModel* model = table().model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            rows.append(model->data(model->index(row, 0), Qt::DisplayRole).toString());
        }
        return rows;
    };
    const QStringList showing{"5", "e{27}a", "ra", "531"};
    // Row 1 was listed as "e{27}a" before the import, and it keeps that text even though the
    // import read "era".
    EXPECT_EQ(shown(), showing) << "a row listed before keeps its text";

    table().selectRow(2);
    list().removeSiteSwap();
    EXPECT_EQ(shown(), (QStringList{"5", "e{27}a", "531"}));
    typeUndo(list().window());
    EXPECT_EQ(shown(), showing) << "undo brings the text back with its row";
    // Undoing the delete brings back both the row's shown text and its selection.
    EXPECT_EQ(selectedKey(), "{27}a");
    typeUndo(list().window(), true);
    typeUndo(list().window());
    EXPECT_EQ(shown(), showing);

    const QString out = QDir(home_.path()).filePath("out.txt");
    delegate_->exportList(out);
    // Export writes keys, one per line, not the shown text.
    EXPECT_EQ(TempHome::read(out), "5\ne{27}a\n{27}a\n531\n") << "exported as stored";

    stop();
    // Only the row whose shown text differs from its key is stored as an object with "text". The
    // others stay bare strings.
    EXPECT_EQ(TempHome::read(home_.listPath()),
              "[\n    \"5\",\n    \"e{27}a\",\n    {\"siteswap\": \"{27}a\", \"text\": \"ra\"},\n"
              "    \"531\"\n]\n");
    start();
    EXPECT_EQ(keys(), imported);
    EXPECT_EQ(shown(), showing);
    EXPECT_TRUE(problems_.empty()) << problems_.front().toStdString();
    // The file reads back without problems, so no ".unreadable" copy is made beside it.
    EXPECT_FALSE(QFileInfo::exists(home_.listPath() + ".unreadable"));
}

TEST_F(ListEdit, ExportWritesPlainTextThatImportsBackAsAlreadyThere) {
    writeList({"5", "54", "(4,2x)(2x,4)", "97531"});
    start();
    const QString out = QDir(home_.path()).filePath("out.txt");
    delegate_->exportList(out);
    EXPECT_EQ(TempHome::read(out), "5\n54\n(4,2x)(2x,4)\n97531\n");
    EXPECT_TRUE(problems_.empty());
    // Importing the exported file finds all 4 entries already present. It adds none and pushes no
    // undo step.
    const auto result = list().importPatterns(out);
    ASSERT_TRUE(result.ok()) << result.why();
    EXPECT_EQ(result->added, 0);
    EXPECT_EQ(result->alreadyThere, 4);
    EXPECT_EQ(list().undoStack().count(), 0) << "nothing changed, nothing to undo";

    // A path inside folders that do not exist fails. The message starts with "The list could not
    // be exported".
    delegate_->exportList(QDir(home_.path()).filePath("no/such/folder/out.txt"));
    ASSERT_EQ(problems_.size(), 1u);
    EXPECT_TRUE(problems_[0].startsWith("The list could not be exported"))
        << problems_[0].toStdString();
}

TEST_F(ListEdit, SettingsShowTheValuesGoBackToNormalSpeedAndRememberFitting) {
    start();
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    // The delta time is 5.5 beats a second × 32 units ÷ 50 frames = 3.52.
    settings.slideSpeed(5.5f);  // beats a second: 5.5 x 32 units in 50 frames
    EXPECT_EQ(view().deltaTime(), 3.52f);
    EXPECT_EQ(settings.speedValue()->text(), "5.5 beats/s");
    QTest::mouseClick(settings.normalSpeedButton(), Qt::LeftButton);
    // Normal speed sets a delta time of 2.0, which is 2.0 × 50 ÷ 32 = 3.125 beats a second on the
    // slider and in its label.
    EXPECT_EQ(view().deltaTime(), 2.0f);
    EXPECT_EQ(settings.speedSlider()->floatValue(), 3.125f);
    EXPECT_EQ(settings.speedValue()->text(), "3.125 beats/s");
    view().setUnitSide(0.3f);
    view().zoomToFit();
    EXPECT_EQ(settings.zoomValue()->text(),
              QString::number(static_cast<double>(view().unitSide()), 'f', 2) + QChar(0xd7));

    EXPECT_FALSE(settings.fitEachPatternBox()->isChecked());
    QTest::mouseClick(settings.fitEachPatternBox(), Qt::LeftButton);
    EXPECT_TRUE(JuggleView::fitsEachPattern());
    stop();
    // The shared controller is released and the static flag is reset to false, so a true after
    // start() can only come from the stored setting.
    SettingsWindowController::releaseSharedWindowController();
    JuggleView::setFitsEachPattern(false);
    start();
    EXPECT_TRUE(JuggleView::fitsEachPattern()) << "remembered between runs";
    delegate_->showSettings();
    auto& again = SettingsWindowController::sharedWindowController();
    EXPECT_TRUE(again.fitEachPatternBox()->isChecked());
    QTest::mouseClick(again.fitEachPatternBox(), Qt::LeftButton);
    EXPECT_FALSE(JuggleView::fitsEachPattern());
}

TEST_F(ListEdit, ShowJugglerReachesTheWindowsAndIsRemembered) {
    start();
    EXPECT_FALSE(view().showsJuggler()) << "off until chosen";
    delegate_->showSettings();
    auto& settings = SettingsWindowController::sharedWindowController();
    QTest::mouseClick(settings.jugglerBox(), Qt::LeftButton);
    EXPECT_TRUE(view().showsJuggler());
    stop();
    // As above: the controller is released and the flag reset, so the restart reads the stored
    // choice.
    SettingsWindowController::releaseSharedWindowController();
    JuggleView::setJugglerInWindows(false);
    start();
    EXPECT_TRUE(view().showsJuggler()) << "remembered between runs";
    EXPECT_TRUE(delegate_->showJugglerItem()->isChecked());
    // The menu item and the settings box show the same setting; turning it off from the menu shows
    // in the box too.
    delegate_->showJugglerItem()->trigger();
    EXPECT_FALSE(view().showsJuggler());
    delegate_->showSettings();
    EXPECT_FALSE(SettingsWindowController::sharedWindowController().jugglerBox()->isChecked());
}

TEST_F(ListEdit, WindowsKeepASensibleSizeAndTheListWidens) {
    start();
    document_->resize(20, 20);
    settle();
    // A 20 × 20 window is not allowed to shrink the view below its minimum size.
    EXPECT_GE(document_->viewWidget().width(), JuggleDocument::kMinViewWidth);
    EXPECT_GE(document_->viewWidget().height(), JuggleDocument::kMinViewHeight);
    delegate_->zoomToFit();
    EXPECT_GT(view().unitSide(), 0.1f);

    PanelWindow* panel = list().window();
    panel->resize(420, 300);
    EXPECT_EQ(panel->width(), 420);
    const QString longOne = "975319753197531975319753197531";
    enter(longOne);
    // indexOf returns qsizetype, while QAbstractItemModel::index takes an int.
    const QModelIndex row = table().model()->index(static_cast<int>(keys().indexOf(longOne)), 0);
    EXPECT_EQ(table().model()->data(row, Qt::ToolTipRole).toString(), longOne);
}

TEST_F(ListEdit, UndoingADeleteBringsBackTheRowChosenAndItsPattern) {
    writeList(kAbcd);
    start();
    const QStringList start = keys();
    QTest::mouseClick(table().viewport(), Qt::LeftButton, Qt::NoModifier, rowCentre(1));
    ASSERT_EQ(shownSequence(), "441");
    QTest::keyClick(&table(), Qt::Key_Delete);
    // After a delete the next row, "531", is selected and shown.
    EXPECT_EQ(selectedKey(), "531");
    EXPECT_EQ(shownSequence(), "531");

    typeUndo(list().window());
    EXPECT_EQ(keys(), start);
    EXPECT_EQ(selectedKey(), "441");
    EXPECT_EQ(shownSequence(), "441");

    // While playing, the way back is a transition, as a click on the row makes.
    QTest::keyClick(&table(), Qt::Key_Delete);
    view().setIsPlaying(true);
    typeUndo(list().window());
    EXPECT_EQ(selectedKey(), "441");
    // While playing, the undo restores the row through a hand-over, and the pattern shown only
    // becomes "441" once it ends.
    EXPECT_TRUE(view().transitionInProgress());
    EXPECT_TRUE(stepUntil([&] { return shownSequence() == "441"; }));
}

// Every change reaches the disk soon after it is made, not only at quit: a crash or a kill
// loses the last moment at most.
TEST_F(ListEdit, ChangesAreWrittenSoonAfterTheyAreMade) {
    writeList(kAbcd);
    start();
    enter("97531");
    // The selection is on the new last row, "97531"; Up moves it to "5", which Delete then
    // removes.
    QTest::keyClick(&table(), Qt::Key_Up);  // to "5"
    QTest::keyClick(&table(), Qt::Key_Delete);
    const QStringList expected{"3", "441", "531", "51", "97531"};
    ASSERT_EQ(keys(), expected);
    // Right after the changes the file still holds what start() read, so the list is not written
    // at every change.
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings, kAbcd)
        << "not a write at each change";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return SiteSwapListFile::load(home_.listPath()).strings == expected; }, 5000));
    EXPECT_FALSE(list().needsToSave());
    EXPECT_TRUE(problems_.empty());
}

// A full disk: the list file keeps what it held, the user is told once which file and why,
// quitting tries again and asks; Export List is refused the same way.
TEST_F(ListEdit, AFullDiskKeepsTheFilesWholeAndSaysWhichAndWhy) {
    writeList(kAbcd);
    start();
    const QByteArray old = TempHome::read(home_.listPath());
    const QString exported = QDir(home_.path()).filePath("out.txt");
    home_.write(exported, "3\n");
    const QString where = QDir::toNativeSeparators(home_.listPath());
    // The limit is in effect until lift() is called. While it is, writes larger than 10 bytes fail
    // with "File too large".
    FileSizeLimit full(10);

    enter("97531");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !problems_.empty(); }, 5000));
    EXPECT_TRUE(problems_[0].contains(where)) << problems_[0].toStdString();
    EXPECT_TRUE(problems_[0].contains("File too large")) << problems_[0].toStdString();
    enter("753");
    // The wait of 1.5 seconds gives the failed save room to retry. Only one message may appear in
    // that time.
    QTest::qWait(1500);
    EXPECT_EQ(problems_.size(), 1u) << "told once, not at every try";
    EXPECT_EQ(TempHome::read(home_.listPath()), old);

    // The confirm callback records the message and declines, so quit() returns false and the
    // program keeps running.
    delegate_->setConfirmQuit([&](const QString& message) {
        problems_.push_back(message);
        return false;
    });
    EXPECT_FALSE(delegate_->quit());
    ASSERT_EQ(problems_.size(), 2u);
    EXPECT_TRUE(problems_[1].contains(where) && problems_[1].contains("File too large"))
        << problems_[1].toStdString();

    // The export fails under the same limit, and the file that already existed keeps its "3\n".
    delegate_->exportList(exported);
    ASSERT_EQ(problems_.size(), 3u);
    EXPECT_TRUE(problems_[2].contains(QDir::toNativeSeparators(exported)) &&
                problems_[2].contains("File too large"))
        << problems_[2].toStdString();
    EXPECT_EQ(TempHome::read(exported), "3\n");
    EXPECT_EQ(TempHome::read(home_.listPath()), old);

    // Once the limit is lifted, stop() writes the whole list, including the entries added while
    // the disk was full.
    full.lift();  // room again: quitting saves everything
    stop();
    EXPECT_EQ(SiteSwapListFile::load(home_.listPath()).strings,
              (QStringList{"3", "441", "531", "51", "5", "97531", "753"}));
}

TEST_F(ListEdit, AStoppedImportAddsNothingAndLeavesNothingToUndo) {
    writeList({"5", "3"});
    start();
    const int steps = list().undoStack().count();
    QByteArray lines;
    // The lines are the numbers 0 to 2499, one per line. "5" and "3" are already in the list.
    for (int i = 0; i < 2500; ++i) {
        lines += QByteArray::number(i) + "\n";  // "54"-like ones among them are kept grey
    }
    const QString file = QDir(home_.path()).filePath("numbers.txt");
    home_.write(file, lines);

    int told = 0;
    const auto stopped = list().importPatterns(file, [&](int done, int total) {
        EXPECT_EQ(total, 2500);
        ++told;
        // Returning false stops the import. Here that happens at the first report where done is
        // 1000 or more.
        return done < 1000;
    });
    ASSERT_TRUE(stopped.ok()) << stopped.why();
    EXPECT_TRUE(stopped->cancelled);
    EXPECT_GE(told, 2);
    EXPECT_EQ(keys(), (QStringList{"5", "3"}));
    EXPECT_EQ(list().undoStack().count(), steps);
    // Entries that cannot be shown, such as "54", are not recorded as refused when the import is
    // stopped.
    EXPECT_TRUE(list().refusalForKey("54").isEmpty()) << "nothing half built is kept";
    EXPECT_EQ(SiteSwapWindowController::describe(stopped, file),
              "The import of numbers.txt was stopped: nothing was added to the list.");

    const auto imported = list().importPatterns(file, [](int, int) { return true; });
    ASSERT_TRUE(imported.ok());
    // 2500 lines less the 2 already present gives 2498 added, and 2 + 2498 makes 2500 keys.
    EXPECT_EQ(imported->added, 2498);
    EXPECT_EQ(imported->alreadyThere, 2);
    EXPECT_EQ(keys().size(), 2500);
    EXPECT_FALSE(list().refusalForKey("54").isEmpty());
}

TEST(ImportSummary, SaysInPlainWordsWhatWasAddedAndWhatWasNot) {
    using Counts = SiteSwapWindowController::ImportCounts;
    struct Case {
        Counts counts;
        const char* text;
    };
    // In order, the counts are: patterns added, how many of those cannot be shown, and how many
    // were already in the list. Only the file's name appears in the text, never its folder.
    const Case cases[] = {
        {{200, 154, 12, false},
         "200 patterns added to the end of the list from p.jm. 154 of them are not siteswaps "
         "this program can show; they are kept in the list, in grey. 12 were already in the "
         "list."},
        {{1, 1, 1, false},
         "1 pattern added to the end of the list from p.jm. It is not a siteswap this program "
         "can show; it is kept in the list, in grey. 1 was already in the list."},
        {{5, 5, 0, false},
         "5 patterns added to the end of the list from p.jm. None of them is a siteswap this "
         "program can show; they are kept in the list, in grey."},
        {{2, 0, 0, false}, "2 patterns added to the end of the list from p.jm."},
        {{0, 0, 4, false}, "Nothing new in p.jm: all 4 of its patterns are already in the list."},
        {{0, 0, 1, false}, "Nothing new in p.jm: its one pattern is already in the list."},
        {{0, 0, 0, false}, "p.jm holds no patterns: nothing was added to the list."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SiteSwapWindowController::describe(c.counts, "/home/j/p.jm"), c.text);
    }
}

}  // namespace
