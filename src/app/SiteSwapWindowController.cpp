// The list panel's controller.
//
// [SECTION] undo steps and the entry field's keys
// [SECTION] creation, the list and undo
// [SECTION] the panel
// [SECTION] actions: entry, selection, removal, following the view
// [SECTION] the list file and reports
// [SECTION] pattern files: import and export

#include "app/SiteSwapWindowController.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/HandStyleDialog.h"
#include "app/JuggleDocument.h"
#include "app/PanelPlaces.h"
#include "app/PanelWindow.h"
#include "app/RoutineListModel.h"
#include "app/SettingsWindowController.h"
#include "app/SiteSwapListFile.h"
#include "app/SiteSwapListModel.h"
#include "app/SiteSwapTableView.h"
#include "export/OutputFile.h"
#include "notation/SiteSwap.h"
#include "patterns/PatternFile.h"
#include "patterns/PeerNotation.h"
#include "view/JuggleView.h"

namespace {

// [SECTION] undo steps and the entry field's keys

int gWaitCount = 0;

// The panel's starting and smallest width, in pixels (loadWindow); long siteswaps only widen it
// past this.
constexpr int kListWidth = 200;

// A burst of changes is written once, this long after the last of them.
constexpr int kAutosaveDelayMs = 1000;

// Pushed for each transition armed from the list; the view pops them as it goes.
constexpr int kWaitCursorPushes = 6;
// Every tenth pending transition shows the star instead.
constexpr int kWaitCountForMoof = 9;

// One change of the list, kept as the list before and after it. The change has been made
// when it is recorded, so the first redo (the one pushing it runs) does nothing. A deleted
// row comes back chosen, its pattern shown again, as it was before the Delete; a row given
// another hand style is chosen both ways, so that its window follows the style.
class ListChange : public QUndoCommand {
  public:
    using ListState = SiteSwapWindowController::ListState;
    using Chosen = std::optional<ListEntry::Key>;
    // Both list states are taken by value and moved in, so the step keeps its own copies; `text`
    // names the step in the undo stack, and each `Chosen` is the entry to select when the list
    // returns to that state, none to leave the selection to restoreKeys.
    ListChange(SiteSwapWindowController& controller, ListState before, ListState after,
               const QString& text, Chosen chosenBefore, Chosen chosenAfter)
        : QUndoCommand(text),
          controller_(controller),
          before_(std::move(before)),
          after_(std::move(after)),
          chosenBefore_(std::move(chosenBefore)),
          chosenAfter_(std::move(chosenAfter)) {}
    // Undoing puts back the list before the change; for a Delete, recordChange was given the
    // removed entry as chosenBefore, so it returns selected and its pattern plays again.
    void undo() override { controller_.restoreKeys(before_, chosenBefore_); }
    // QUndoStack::push calls redo() at once, after the caller has already changed the model: done_
    // starts true so that call does nothing, and every later redo restores the after state.
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        controller_.restoreKeys(after_, chosenAfter_);
    }

  private:
    SiteSwapWindowController& controller_;
    ListState before_;
    ListState after_;
    Chosen chosenBefore_;
    Chosen chosenAfter_;
    // True only until the first redo(), the one run by push.
    bool done_ = true;
};

// The entry field keeps Ctrl+Z and Ctrl+Shift+Z for its own text only while that text is
// being edited; otherwise they reach the list's undo and redo like everywhere else.
class FieldUndoFilter : public QObject {
  public:
    using QObject::QObject;
    // ShortcutOverride comes before a shortcut fires: a QLineEdit accepts it for its undo keys,
    // which keeps them from the application's Undo and Redo. Swallowing it ignored (returning
    // true) lets the shortcut go through instead.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field == nullptr || event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Ctrl+Shift+Z is checked apart as well, because on some platforms the standard Redo
        // sequence does not include it.
        const bool undoKey =
            keyEvent->matches(QKeySequence::Undo) || keyEvent->matches(QKeySequence::Redo) ||
            keyEvent->keyCombination() ==
                QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        // isModified() is cleared when an entry is accepted (siteSwapEntered), so right after
        // Return the keys reach the list; typing sets it again and the field takes them back.
        if (undoKey && !field->isModified()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

// Red marks a refused entry (siteSwapEntered); the next edit sets it back to black
// (controlTextDidChange).
void setTextColor(QLineEdit* field, Qt::GlobalColor color) {
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, color);
    field->setPalette(palette);
}

// False when there is no current view.
bool transitionInProgress() {
    const JuggleView* view = JuggleView::currentView();
    return view != nullptr && view->transitionInProgress();
}

}  // namespace

// [SECTION] creation, the list and undo

const QStringList& SiteSwapWindowController::defaultSiteSwapList() {
    // Listed only when no list file was read (readList), each as a plain entry.
    static const QStringList list{"5",    "5r",    "55rrq555", "40", "33355500333", "5r1",
                                  "8040", "95551", "7",        "7r", "9",           "9r"};
    return list;
}

// The count is shared by the whole program, not kept per controller; playInCurrentView advances
// it.
int SiteSwapWindowController::waitCount() {
    return gWaitCount;
}
// Replaces the shared count, e.g. to start the tenth-transition cycle over.
void SiteSwapWindowController::setWaitCount(int count) {
    gWaitCount = count;
}

// Built once, on first use, from the resource image with its hot spot at (8, 8).
const platform::Cursor& SiteSwapWindowController::waitCursor() {
    static const platform::Cursor cursor{":/images/Wait.png", 8, 8};
    return cursor;
}

// The same hot spot as the wait cursor; shown instead of it on every tenth armed transition.
const platform::Cursor& SiteSwapWindowController::moofCursor() {
    static const platform::Cursor cursor{":/images/Moof.png", 8, 8};
    return cursor;
}

// undoStack_ is made before routine_, which keeps a reference to it. The routines' onChanged hook
// is set only after readList, so it is not yet in place while the list is read.
SiteSwapWindowController::SiteSwapWindowController()
    : PanelController(QStringLiteral("SiteSwap"), QStringLiteral("Siteswaps")),
      model_(std::make_unique<SiteSwapListModel>()),
      undoStack_(std::make_unique<QUndoStack>()),
      autosaveTimer_(std::make_unique<QTimer>()),
      routine_(std::make_unique<RoutineListModel>(*undoStack_)) {
    // Single shot and restarted by each listChanged(): ten changes half a second apart cause one
    // write, a second after the last.
    autosaveTimer_->setSingleShot(true);
    autosaveTimer_->setInterval(kAutosaveDelayMs);
    autosaveTimer_->callOnTimeout([this] { autosave(); });
    readList();
    routine_->onChanged = [this] { listChanged(); };
    // The table's drag calls the model's moveRows; this hook is where such a move becomes an undo
    // step. The model is the connection's context, so the hook goes with it.
    QObject::connect(model_.get(), &QAbstractItemModel::rowsMoved, model_.get(),
                     [this](const QModelIndex&, int first, int last, const QModelIndex&,
                            int destination) { rowsMoved(first, last, destination); });
    // The view's notifications keep the selected row in step with what it plays
    // (updateSiteSwapTableView).
    observe(UpdateSiteSwapNotification,
            [this](JuggleView* view) { updateSiteSwapTableView(view); });
}

SiteSwapWindowController::~SiteSwapWindowController() = default;

// When no list file was read, the built-in list is appended after whatever `loaded` holds, and
// needsToSave_ is set so the next save writes a file; a message from the reading waits for
// windowDidFirstShow.
void SiteSwapWindowController::readList() {
    const SiteSwapListFile::Loaded loaded = SiteSwapListFile::load(SiteSwapListFile::path());
    const bool fromFile = loaded.source == SiteSwapListFile::Loaded::Source::File;
    QList<ListEntry> entries = loaded.entries;
    if (!fromFile) {
        for (const QString& key : defaultSiteSwapList()) {
            entries.append(ListEntry::plain(key));
        }
    }
    // A second copy of an entry is left out; a string that is no siteswap stays.
    (void)model_->appendEntries(entries);
    routine_->setRoutines(loaded.routines);
    // A list read from its file needs no writing until it changes.
    needsToSave_ = !fromFile;
    readProblem_ = loaded.message;
}

QStringList SiteSwapWindowController::siteSwapKeys() const {
    return model_->keys();
}

std::shared_ptr<SiteSwap> SiteSwapWindowController::siteSwapForKey(const QString& key) const {
    return model_->patternForKey(key);
}

QString SiteSwapWindowController::refusalForKey(const QString& key) const {
    return model_->refusalForKey(key);
}

// True from the start of a row's drag to its release.
bool SiteSwapWindowController::needsToSwitchRows() const {
    return siteSwapTableView_ != nullptr && siteSwapTableView_->isMovingRow();
}

// A copy of the entries in row order: what undo steps keep and compare.
SiteSwapWindowController::ListState SiteSwapWindowController::listState() const {
    return {model_->entries()};
}

// Pushes nothing when the list did not change, e.g. a rename to the title it had. listChanged()
// schedules the save first; the push then calls the step's redo, which does nothing the first
// time.
void SiteSwapWindowController::recordChange(const ListState& before, const QString& text,
                                            const std::optional<ListEntry::Key>& chosenBefore,
                                            const std::optional<ListEntry::Key>& chosenAfter) {
    if (before.entries != model_->entries()) {
        listChanged();
        undoStack_->push(
            new ListChange(*this, before, listState(), text, chosenBefore, chosenAfter));
    }
}

// Restarts the delay each time, so a save waits for the changes to stop.
void SiteSwapWindowController::listChanged() {
    needsToSave_ = true;
    autosaveTimer_->start();
}

// Rebuilds the list before the move from the list after it. Moving A of A B C D with first 0, last
// 0, destination 3 gave B C A D: movedTo = 3 - 1 = 2, the block A is taken from there and put back
// at 0, giving A B C D. For a move up, destination is where the block now starts.
void SiteSwapWindowController::rowsMoved(int first, int last, int destination) {
    // Where the rows stood before: the moved block taken back to `first`.
    const int count = last - first + 1;
    const int movedTo = destination > first ? destination - count : destination;
    ListState before = listState();
    const QList<ListEntry> moved = before.entries.mid(movedTo, count);
    before.entries.remove(movedTo, count);
    for (int offset = 0; offset < count; ++offset) {
        before.entries.insert(first + offset, moved[offset]);
    }
    // Named after the first moved entry; the table moves one row at a time.
    recordChange(before, QStringLiteral("Move %1").arg(moved.first().name()));
}

// The selected entry and its pattern are noted before setEntries changes the rows. The row is
// selected again by key, or else by the row now showing that pattern (setEntries keeps it for a
// retitled entry); -1 clears the selection.
void SiteSwapWindowController::restoreKeys(const ListState& state,
                                           const std::optional<ListEntry::Key>& choose) {
    SiteSwapTableView* table = siteSwapTableView();
    const int row = table->selectedRow();
    const bool chosen = row >= 0 && row < model_->rowCount();
    const std::optional<ListEntry::Key> selected =
        chosen ? std::optional(model_->entries()[row].key()) : std::nullopt;
    const std::shared_ptr<SiteSwap> playing = chosen ? model_->patternFor(row) : nullptr;
    model_->setEntries(state.entries);
    // A renamed entry is the same entry: its row stays chosen.
    const int stays = selected ? model_->rowOf(*selected) : -1;
    table->selectRowQuietly(stays >= 0 ? stays : model_->rowShowing(playing.get()));
    // A loud selection, unlike the quiet one above: siteSwapSelected runs and the chosen pattern
    // plays, as on a click.
    if (choose && model_->contains(*choose)) {
        // As a click on the row would: the pattern is shown again.
        table->selectRow(model_->rowOf(*choose));
    }
    retitleWindows();
    // The restored list is saved like any other change, but no new undo step is pushed.
    listChanged();
}

// The title is trimmed first, so "  Box " and "Box" name one entry; setTitle refuses when the
// retitled entry is listed already, and the message names that entry by its label.
Result<> SiteSwapWindowController::renameEntry(int row, const QString& title) {
    if (row < 0 || row >= model_->rowCount()) {
        return Refusal{"no such row"};
    }
    const ListState before = listState();
    const QString trimmed = title.trimmed();
    if (!model_->setTitle(row, trimmed)) {
        ListEntry twin = before.entries[row];
        twin.title = trimmed;
        return Refusal{QStringLiteral("the list holds %1 already").arg(twin.label()).toStdString()};
    }
    retitleWindows();
    recordChange(before, QStringLiteral("Rename %1").arg(before.entries[row].name()));
    return {};
}

void SiteSwapWindowController::renameSelectedEntry() {
    const int row = siteSwapTableView()->selectedRow();
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    // Opened without blocking; the dialog deletes itself when closed.
    auto* dialog = new QInputDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("RenameDialog"));
    dialog->setWindowTitle(QStringLiteral("Rename"));
    dialog->setLabelText(
        QStringLiteral("Title for %1 (empty for none):").arg(model_->entries()[row].siteswap));
    dialog->setTextValue(model_->entries()[row].title);
    // The row is found again when the title comes: the list may have changed meanwhile.
    const ListEntry::Key key = model_->entries()[row].key();
    QObject::connect(
        dialog, &QInputDialog::textValueSelected, dialog, [this, key](const QString& title) {
            // rowOf gives -1 when the entry has left the list meanwhile, and renameEntry then
            // refuses with "no such row".
            if (const Result<> renamed = renameEntry(model_->rowOf(key), title); !renamed) {
                report(QStringLiteral("The entry could not be renamed: %1.")
                           .arg(QString::fromStdString(renamed.why())));
            }
        });
    dialog->open();
}

// Whether the row is selected is read before setStyle, which makes it another entry. A selected
// row plays its new pattern at once, and the undo step selects it both ways so the window follows
// the style back and forth.
Result<> SiteSwapWindowController::setEntryStyle(int row, const QString& style) {
    if (row < 0 || row >= model_->rowCount()) {
        return Refusal{"no such row"};
    }
    const ListState before = listState();
    const bool chosen = siteSwapTableView()->selectedRow() == row;
    if (Result<> restyled = model_->setStyle(row, style); !restyled) {
        return restyled;
    }
    if (chosen) {
        playInCurrentView(model_->patternFor(row));
    }
    retitleWindows();
    // The entry's key when the row was selected, none when it was not.
    const auto choose = [&](const ListEntry& entry) {
        return chosen ? std::optional(entry.key()) : std::nullopt;
    };
    recordChange(before, QStringLiteral("Hand Style"), choose(before.entries[row]),
                 choose(model_->entries()[row]));
    return {};
}

// Refused with a beep while a transition is in progress, like the table's own keys.
void SiteSwapWindowController::chooseStyleForSelectedEntry() {
    const int row = siteSwapTableView()->selectedRow();
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    if (transitionInProgress()) {
        platform::toolkit().beep();
        return;
    }
    const ListEntry& entry = model_->entries()[row];
    auto* dialog = new HandStyleDialog(entry.label(), entry.style, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing starts a hand-over or changes the list while the style is chosen.
    dialog->setWindowModality(Qt::ApplicationModal);
    // The key is kept rather than the row: the list may change before the dialog is accepted.
    const ListEntry::Key key = entry.key();
    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog, key] {
        if (const Result<> restyled = setEntryStyle(model_->rowOf(key), dialog->styleText());
            !restyled) {
            report(QStringLiteral("The hand style could not be changed: %1.")
                       .arg(QString::fromStdString(restyled.why())));
        }
    });
    dialog->open();
}

// Empty for a pattern no row has built, e.g. one typed or made elsewhere.
QString SiteSwapWindowController::titleForPattern(const SiteSwap* pattern) const {
    const ListEntry::Key* shown = model_->entryShowing(pattern);
    return shown == nullptr ? QString() : shown->title;
}

// Every open document asks again for its title (titleForPattern), after a rename, a restyle or a
// restored list.
void SiteSwapWindowController::retitleWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* document = dynamic_cast<JuggleDocument*>(window)) {
            document->showTitle();
        }
    }
}

// [SECTION] the panel

void SiteSwapWindowController::loadWindow(PanelWindow& panel) {
    // Closing the panel saves the list at once, without waiting for the autosave delay.
    panel.onClose = [this] { windowWillClose(); };

    siteSwapTextField_ = new QLineEdit(&panel);
    siteSwapTextField_->setPlaceholderText(QStringLiteral("Siteswap"));
    siteSwapTextField_->setClearButtonEnabled(false);
    QObject::connect(siteSwapTextField_, &QLineEdit::returnPressed, siteSwapTextField_,
                     [this] { siteSwapEntered(); });
    // The filter is the field's child, so it is deleted with the field.
    siteSwapTextField_->installEventFilter(new FieldUndoFilter(siteSwapTextField_));
    QObject::connect(siteSwapTextField_, &QLineEdit::textEdited, siteSwapTextField_,
                     [this] { controlTextDidChange(); });

    siteSwapTableView_ = new SiteSwapTableView(&panel);
    siteSwapTableView_->setModel(model_.get());
    siteSwapTableView_->onSelectionChanged = [this] { siteSwapSelected(); };
    siteSwapTableView_->onDeleteKey = [this] { removeSiteSwap(); };
    siteSwapTableView_->onRenameKey = [this] { renameSelectedEntry(); };
    QObject::connect(siteSwapTableView_, &QAbstractItemView::doubleClicked, siteSwapTableView_,
                     [this] { siteSwapDoubleClicked(); });

    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(siteSwapTextField_);
    layout->addWidget(siteSwapTableView_, 1);

    // Wide enough for its title in the frame; wider for long siteswaps (each row's tooltip
    // shows its whole text too); taller up to twice the built-in list.
    panel.resize(kListWidth, 233);
    // 233 pixels high at least; the table below the field takes the rest of the height, up to 539.
    panel.setMinimumSize(kListWidth, 233);
    panel.setMaximumSize(QWIDGETSIZE_MAX, 539);
}

// The place the panel first takes on the main screen, from PanelPlaces.
QPointF SiteSwapWindowController::firstTopLeftPoint() const {
    return PanelPlaces::siteSwap(mainScreenSize());
}

// Queued, so the message comes after the windows are shown and not under them.
void SiteSwapWindowController::windowDidFirstShow() {
    if (!readProblem_.isEmpty()) {
        // Once the windows are up, so that the message is seen over them.
        QMetaObject::invokeMethod(
            window(), [this] { report(readProblem_); }, Qt::QueuedConnection);
    }
}

// [SECTION] actions: entry, selection, removal, following the view

void SiteSwapWindowController::siteSwapEntered() {
    // Refused with a beep while a transition is in progress, before anything is read.
    QLineEdit* field = siteSwapTextField();
    const QString key = field->text().trimmed();
    if (transitionInProgress()) {
        platform::toolkit().beep();
        return;
    }
    // A listed string the program cannot show is refused again, with its reason.
    if (model_->patternForKey(key) == nullptr) {
        const std::string text = key.toStdString();
        // A text for more than one juggler is refused with the peer-notation reason before
        // SiteSwap::read is tried.
        const Result<> solo = patternfile::PeerNotation::forOneJuggler(text);
        Result<std::shared_ptr<SiteSwap>> read =
            solo ? SiteSwap::read(text) : Result<std::shared_ptr<SiteSwap>>(Refusal{solo.why()});
        if (!read) {
            setTextColor(field, Qt::red);
            field->setToolTip(QString::fromStdString(
                patternfile::PeerNotation::explainRefusal(text, read.why())));
            return;
        }
        const ListState before = listState();
        // A new plain entry, with its pattern already built from this reading, goes at the end as
        // one undo step.
        model_->appendPattern(ListEntry::plain(key), std::move(read).value());
        recordChange(before, QStringLiteral("Add %1").arg(key));
    }
    field->setModified(false);  // Ctrl+Z now undoes the list, not the typing
    // A loud selection: siteSwapSelected runs and the entry plays.
    siteSwapTableView()->selectRow(model_->rowOf(ListEntry::plain(key).key()));
}

// Any edit clears the red mark and the reason shown in the tooltip.
void SiteSwapWindowController::controlTextDidChange() {
    setTextColor(siteSwapTextField(), Qt::black);
    siteSwapTextField_->setToolTip(QString());
}

// With no row selected the view is emptied; otherwise the row's pattern plays, except while the
// view is changing patterns, for an entry it cannot show, or when the view already shows this
// entry, which would otherwise start over.
void SiteSwapWindowController::siteSwapSelected() {
    SiteSwapTableView* table = siteSwapTableView();
    JuggleView* view = JuggleView::currentView();
    const int row = table->selectedRow();
    if (row < 0 || row >= model_->rowCount()) {
        if (view != nullptr) {
            view->setPattern(nullptr);
        }
        return;
    }
    const std::shared_ptr<SiteSwap> chosen = model_->patternFor(row);
    // An entry that is no siteswap has nothing to show: the animation goes on as it is.
    if (view != nullptr && !view->isTransitioning() && chosen != nullptr &&
        !showsEntry(view->siteSwap().get(), row)) {
        playInCurrentView(chosen);
    }
    table->scrollTo(model_->index(row, 0));
}

// True for the row's own built pattern, and for a pattern in the default style with the same
// siteswap when the row is the plain entry and no other row built that pattern.
bool SiteSwapWindowController::showsEntry(const SiteSwap* shown, int row) const {
    if (shown == nullptr) {
        return false;
    }
    if (shown == model_->patternFor(row).get()) {
        return true;
    }
    // A pattern typed or made elsewhere is the plain entry's; another row's is not.
    const ListEntry& entry = model_->entries()[row];
    return entry.isPlain() && model_->rowShowing(shown) < 0 && shown->style().isDefault() &&
           QString::fromStdString(shown->sequence()) == entry.siteswap;
}

// Does nothing with no current view, during a transition or with no pattern. Each transition it
// arms advances the shared count: the first nine show the wait cursor, and the tenth, with the
// count at 10, shows the star and sets the count back to 0.
void SiteSwapWindowController::playInCurrentView(const std::shared_ptr<SiteSwap>& pattern) {
    JuggleView* view = JuggleView::currentView();
    if (view == nullptr || view->isTransitioning() || pattern == nullptr) {
        return;
    }
    view->setHandOver(SettingsWindowController::handOver());
    view->setPattern(pattern);
    if (view->willTransition()) {
        ++gWaitCount;
        const bool moof = gWaitCount > kWaitCountForMoof;
        if (moof) {
            gWaitCount = 0;
        }
        view->armWaitCursors(moof ? moofCursor() : waitCursor(), kWaitCursorPushes);
    }
}

// Listed strings are skipped, and so are unreadable ones, without a row; all rows added make one
// undo step, named after the siteswap when there is just one. Returns how many were added.
int SiteSwapWindowController::addSiteSwaps(const QStringList& keys) {
    const ListState before = listState();
    int added = 0;
    for (const QString& key : keys) {
        if (model_->contains(key)) {
            continue;
        }
        Result<std::shared_ptr<SiteSwap>> read = SiteSwap::read(key.toStdString());
        if (read) {
            model_->appendPattern(ListEntry::plain(key), std::move(read).value());
            ++added;
        }
    }
    if (added > 0) {
        recordChange(before, added == 1
                                 ? QStringLiteral("Add %1").arg(model_->entries().last().siteswap)
                                 : QStringLiteral("Add %1 Siteswaps").arg(added));
    }
    return added;
}

// Starts the current view's pattern over from its start, fitted to the view, and plays it.
void SiteSwapWindowController::siteSwapDoubleClicked() {
    if (JuggleView* view = JuggleView::currentView()) {
        view->setNormalizedTime(0.0f);
        view->zoomToFit();
        view->setIsPlaying(true);
    }
}

// The removal and the new selection are made quietly, and siteSwapSelected is then run once, so
// the row now selected plays. With five rows, removing row 4 selects row 3; removing the only row
// selects -1, which empties the view.
void SiteSwapWindowController::removeSiteSwap() {
    SiteSwapTableView* table = siteSwapTableView();
    const int row = table->selectedRow();
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    const ListState before = listState();
    // Refers into `before`, a copy, so it is still there after removeKey.
    const ListEntry& removed = before.entries[row];
    table->quietly([&] {
        model_->removeKey(row);
        // The row that moves up takes the removed one's place; after the last, the new last.
        table->selectRow(row == model_->rowCount() ? row - 1 : row);
    });
    siteSwapSelected();
    recordChange(before, QStringLiteral("Delete %1").arg(removed.name()), removed.key());
}

// During a transition the row followed is that of the pattern coming next. With nothing to show,
// the selection is cleared.
void SiteSwapWindowController::updateSiteSwapTableView(JuggleView* view) {
    if (view == nullptr) {
        return;
    }
    SiteSwapTableView* table = siteSwapTableView();
    std::shared_ptr<SiteSwap> shown;
    if (view->isTransitioning()) {
        shown = view->transition() != nullptr ? view->transition()->nextSiteSwap() : nullptr;
    } else {
        shown = view->siteSwap();
    }
    if (view->pattern() == nullptr || shown == nullptr) {
        table->selectRow(-1);
        return;
    }
    // The row it was chosen from; else a pattern typed or made elsewhere, the plain entry.
    int row = model_->rowShowing(shown.get());
    const QString key = QString::fromStdString(shown->sequence());
    // A pattern from outside the list is added as its plain entry, as one undo step; when it
    // cannot be rebuilt from its sequence, the selection is left as it is.
    if (row < 0 && !model_->contains(key)) {
        std::shared_ptr<SiteSwap> pattern = SiteSwap::initWithSequence(key.toStdString());
        if (pattern == nullptr) {
            return;
        }
        const ListState before = listState();
        model_->appendPattern(ListEntry::plain(key), std::move(pattern));
        recordChange(before, QStringLiteral("Add %1").arg(key));
    }
    if (row < 0) {
        row = model_->rowOf(ListEntry::plain(key).key());
    }
    // A loud selection; siteSwapSelected finds the view already showing the entry and does not
    // start it over.
    table->selectRow(row);
    table->scrollTo(model_->index(row, 0));
}

// [SECTION] the list file and reports

Result<> SiteSwapWindowController::saveList() {
    // The timer is stopped first, so a save made by hand is not followed by another write.
    // needsToSave_ stays set when the write fails, so the next save tries again.
    autosaveTimer_->stop();
    if (!needsToSave_) {
        return {};
    }
    const Result<> saved = SiteSwapListFile::save(SiteSwapListFile::path(), model_->entries(),
                                                  routine_->routinesToKeep());
    if (saved) {
        needsToSave_ = false;
    }
    return saved;
}

// Names the file with the platform's separators, and the reason from the write.
QString SiteSwapWindowController::saveProblem(const Result<>& saved) {
    return QStringLiteral("The siteswap list could not be saved to %1: %2.")
        .arg(QDir::toNativeSeparators(SiteSwapListFile::path()),
             QString::fromStdString(saved.why()));
}

void SiteSwapWindowController::windowWillClose() {
    if (const Result<> saved = saveList(); !saved) {
        report(saveProblem(saved));
    }
}

// A success clears the flag, so a later failure is reported again.
void SiteSwapWindowController::autosave() {
    const Result<> saved = saveList();
    if (saved) {
        autosaveProblemShown_ = false;
        return;
    }
    // Told once, until a save succeeds again: the next change tries again, quietly, and
    // quitting tries once more and asks.
    if (!autosaveProblemShown_) {
        autosaveProblemShown_ = true;
        report(saveProblem(saved) +
               QStringLiteral(" Changes are kept here, and saving is tried again at each change "
                              "and when Juggle quits."));
    }
}

// With a reporter set, messages go to it instead of message boxes.
void SiteSwapWindowController::setProblemReporter(std::function<void(const QString&)> reporter) {
    reporter_ = std::move(reporter);
}

void SiteSwapWindowController::report(const QString& message) {
    inform(message, true);
}

// The box is not modal and deletes itself when closed.
void SiteSwapWindowController::inform(const QString& message, bool problem) {
    if (reporter_) {
        reporter_(message);
        return;
    }
    auto* box = new QMessageBox(problem ? QMessageBox::Warning : QMessageBox::Information,
                                QStringLiteral("Juggle"), message, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

// [SECTION] pattern files: import and export

Result<SiteSwapWindowController::ImportCounts> SiteSwapWindowController::importPatterns(
    const QString& path, const ImportProgress& progress) {
    // The file name is encoded for the file system before it reaches the pattern reader.
    const Result<patternfile::Contents> contents =
        patternfile::readFile(QFile::encodeName(path).toStdString());
    if (!contents) {
        return Refusal{contents.why()};
    }
    QList<ListEntry> patterns;
    patterns.reserve(static_cast<qsizetype>(contents->entries.size()));
    for (const patternfile::Entry& entry : contents->entries) {
        // Kept as this program reads it alike, not in the letters of the file's program; shown
        // as the file writes it.
        ListEntry listed{QString::fromStdString(entry.storedForm()).trimmed(),
                         QString::fromStdString(entry.title).trimmed(),
                         QString::fromStdString(entry.style),
                         {},
                         entry.otherMembers};
        // An entry the file stores in another form is shown with the file's siteswap text.
        if (!entry.stored.empty()) {
            listed.text = QString::fromStdString(entry.siteswap).trimmed();
        }
        // An entry with no siteswap text is left out and counted nowhere.
        if (!listed.siteswap.isEmpty()) {
            patterns.append(std::move(listed));
        }
    }
    ImportCounts counts;
    const ListState before = listState();
    const auto total = static_cast<int>(patterns.size());
    // With no progress callback the import is never asked to stop; when the callback answers
    // false, nothing is appended and no undo step is pushed.
    const std::optional<int> unshowable = model_->appendEntries(
        patterns, [&](int done) { return !progress || progress(done, total); });
    if (!unshowable) {
        counts.cancelled = true;
        return counts;
    }
    // added is how much the list grew, and the rest count as already there, including repeats
    // within the file: of 10 patterns, 3 listed already and one given twice, 6 are added and 4 are
    // already there.
    counts.added = static_cast<int>(model_->rowCount() - before.entries.size());
    counts.unreadable = *unshowable;
    counts.alreadyThere = total - counts.added;
    recordChange(before, QStringLiteral("Import %1").arg(QFileInfo(path).fileName()));
    return counts;
}

// One sentence for a failed or stopped import; otherwise what was added, how many of those are
// grey, and how many were there already.
QString SiteSwapWindowController::describe(const Result<ImportCounts>& imported,
                                           const QString& path) {
    const QString file = QFileInfo(path).fileName();
    if (!imported) {
        return QStringLiteral("%1 could not be imported: %2.")
            .arg(file, QString::fromStdString(imported.why()));
    }
    const ImportCounts& counts = imported.value();
    if (counts.cancelled) {
        return QStringLiteral("The import of %1 was stopped: nothing was added to the list.")
            .arg(file);
    }
    // One count in words: `one` for exactly one, else `many` with the number in place of %1.
    auto count = [](int n, const char* one, const char* many) {
        return n == 1 ? QString::fromLatin1(one) : QString::fromLatin1(many).arg(n);
    };
    if (counts.added == 0) {
        if (counts.alreadyThere == 0) {
            return QStringLiteral("%1 holds no patterns: nothing was added to the list.").arg(file);
        }
        return QStringLiteral("Nothing new in %1: %2 already in the list.")
            .arg(file,
                 count(counts.alreadyThere, "its one pattern is", "all %1 of its patterns are"));
    }
    QString text = QStringLiteral("%1 added to the end of the list from %2.")
                       .arg(count(counts.added, "1 pattern", "%1 patterns"), file);
    if (counts.unreadable > 0) {
        const bool one = counts.unreadable == 1;
        QString which;
        // Fewer unshowable than added: some of them; otherwise every entry added is unshowable.
        if (counts.unreadable < counts.added) {
            which = count(counts.unreadable, "1 of them is not a siteswap",
                          "%1 of them are not siteswaps");
        } else {
            which = counts.added == 1 ? QStringLiteral("It is not a siteswap")
                                      : QStringLiteral("None of them is a siteswap");
        }
        text += QStringLiteral(" %1 this program can show; %2 kept in the list, in grey.")
                    .arg(which, one ? QStringLiteral("it is") : QStringLiteral("they are"));
    }
    if (counts.alreadyThere > 0) {
        text += QStringLiteral(" %1 already in the list.")
                    .arg(count(counts.alreadyThere, "1 was", "%1 were"));
    }
    return text;
}

// A name ending in .juggle, in any case, gets the whole list file with the routines; any other
// name gets plain text, one siteswap a line, without titles or styles.
Result<> SiteSwapWindowController::exportList(const QString& path) const {
    const std::string file = QFile::encodeName(path).toStdString();
    // A list file keeps what plain text cannot: titles, hand styles, peer texts, routines.
    if (path.endsWith(QStringLiteral(".juggle"), Qt::CaseInsensitive)) {
        const QByteArray bytes =
            SiteSwapListFile::serialized(model_->entries(), routine_->routinesToKeep());
        return OutputFile::save(
            file, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(model_->rowCount()));
    for (const ListEntry& entry : model_->entries()) {
        lines.push_back(entry.siteswap.toStdString());
    }
    const Result<std::string> written = patternfile::writePlainText(lines);
    if (!written) {
        return Refusal{written.why()};
    }
    return OutputFile::save(file, written.value());
}
