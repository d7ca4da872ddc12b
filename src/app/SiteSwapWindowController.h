#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/ListEntry.h"
#include "app/PanelController.h"
#include "base/Result.h"
#include "platform/Toolkit.h"

class JuggleView;
class QLineEdit;
class QTimer;
class QUndoStack;
class RoutineListModel;
class SiteSwap;
class SiteSwapListModel;
class SiteSwapTableView;

// The list panel: an entry field and the table of list entries. The list itself is the
// table's model (read from the list file when created); the controller applies the selected
// row to the current view, follows the view that becomes main, keeps every change of the
// list undoable and writes the list soon after each change (a burst of changes once), when
// the panel closes and when the application quits.
class SiteSwapWindowController : public PanelController {
  public:
    SiteSwapWindowController();
    ~SiteSwapWindowController() override;

    // The built-in list used when there is no list file.
    static const QStringList& defaultSiteSwapList();

    SiteSwapListModel& model() { return *model_; }
    // The rows' siteswaps, in order.
    QStringList siteSwapKeys() const;
    bool needsToSave() const { return needsToSave_; }
    std::shared_ptr<SiteSwap> siteSwapForKey(const QString& key) const;
    // Why a listed string is no siteswap the program can show; empty for one it can. Such
    // entries stay in the list, in their place, and are written back as they are.
    QString refusalForKey(const QString& key) const;

    // The routine kept with the list, its changes on the same undo stack.
    RoutineListModel& routine() { return *routine_; }

    // Every change of the list can be undone: add, delete, move, import, rename.
    QUndoStack& undoStack() { return *undoStack_; }
    // The list as one undo step keeps it: its entries.
    struct ListState {
        QList<ListEntry> entries;
    };
    ListState listState() const;
    // Puts the list back as it was (undo and redo): the view is not told, the selection
    // stays on its entry while the list has it; unless `choose` is given (a deleted row
    // brought back), which is then selected and applied as a click on its row would.
    void restoreKeys(const ListState& state,
                     const std::optional<ListEntry::Key>& choose = std::nullopt);

    // Gives a row a title (empty for none), as one change that can be undone. Refused when
    // another row is that same entry.
    Result<> renameEntry(int row, const QString& title);
    // Asks for the selected row's title in a dialog of the panel (F2 on the table).
    void renameSelectedEntry();
    // Gives a row a hand style (its text; empty for the default), as one change that can be
    // undone: the row becomes another entry, and a window showing it shows it in the new
    // style (through a hand-over when playing), as do the undo and redo. Refused when
    // another row is that same entry, or when the siteswap cannot be laid out in the style.
    Result<> setEntryStyle(int row, const QString& style);
    // Asks for the selected row's hand style in a dialog; refused with a beep during a
    // hand-over.
    void chooseStyleForSelectedEntry();
    // How a window showing this pattern is named: the title of the entry it was chosen
    // from; empty when it has none or comes from no row.
    QString titleForPattern(const SiteSwap* pattern) const;

    // Appends the siteswaps the list lacks, in order, as one change that can be undone;
    // strings that are no siteswap are left out. Returns how many were added.
    int addSiteSwaps(const QStringList& keys);
    // Plays a pattern in the window in front as choosing it in the list does: with the
    // Settings panel's hand-over, and the wait cursors while the hand-over is worked out.
    // Nothing happens while that window is in a hand-over.
    static void playInCurrentView(const std::shared_ptr<SiteSwap>& pattern);

    // --- pattern files
    struct ImportCounts {
        int added = 0;           // entries appended, the unreadable ones among them
        int unreadable = 0;      // appended, but no siteswap the program can show
        int alreadyThere = 0;    // in the list before, or earlier in the same file
        bool cancelled = false;  // stopped through the progress: nothing was added
    };
    // Told how many of a file's patterns have been looked at, of how many; false stops.
    using ImportProgress = std::function<bool(int done, int total)>;
    // Appends the patterns of a pattern file that the list lacks, in file order, with their
    // titles and styles, as one change that can be undone. Refused, with nothing changed, when the
    // file cannot be read; a stop through `progress` changes nothing either.
    Result<ImportCounts> importPatterns(const QString& path, const ImportProgress& progress = {});
    static QString describe(const Result<ImportCounts>& imported, const QString& path);
    // Writes the list as plain text, one siteswap a line.
    Result<> exportList(const QString& path) const;
    // A row of the table is being dragged to another place.
    bool needsToSwitchRows() const;
    // Pending transitions started from the list since the last star cursor.
    static int waitCount();
    static void setWaitCount(int count);

    // The controls, the panel loaded first if need be.
    QLineEdit* siteSwapTextField() { return window() != nullptr ? siteSwapTextField_ : nullptr; }
    SiteSwapTableView* siteSwapTableView() {
        return window() != nullptr ? siteSwapTableView_ : nullptr;
    }

    // --- actions
    void siteSwapEntered();
    void siteSwapSelected();
    void siteSwapDoubleClicked();
    void removeSiteSwap();
    void controlTextDidChange();
    void updateSiteSwapTableView(JuggleView* view);

    // --- the list file
    // Writes the list when it may differ from the file (a success when there is nothing to
    // write). When refused, the list still needs saving.
    Result<> saveList();
    void windowWillClose();
    // For the user: the list file's path and why it could not be written.
    static QString saveProblem(const Result<>& saved);
    // What went wrong while reading the list file, for the user; empty when nothing did.
    const QString& readProblem() const { return readProblem_; }
    // How problems and results reach the user; a non-modal message box unless replaced
    // (tests record).
    void setProblemReporter(std::function<void(const QString&)> reporter);
    void inform(const QString& message, bool problem);

    static const platform::Cursor& waitCursor();
    static const platform::Cursor& moofCursor();

  private:
    void loadWindow(PanelWindow& panel) override;
    QPointF firstTopLeftPoint() const override;
    void windowDidFirstShow() override;
    void readList();
    // Makes the change from `before` to the list now one step of the undo stack, and marks
    // the list for saving.
    // `chosenBefore`: the row an undo chooses again (a deleted one); `chosenAfter`: the one
    // a redo chooses.
    void recordChange(const ListState& before, const QString& text,
                      const std::optional<ListEntry::Key>& chosenBefore = std::nullopt,
                      const std::optional<ListEntry::Key>& chosenAfter = std::nullopt);
    // Marks the list for saving and (re)starts the wait before it is written.
    void listChanged();
    // The delayed write; a failure is told once until a write succeeds again.
    void autosave();
    // The window shows the row's entry already: its pattern, or a plain one alike.
    bool showsEntry(const SiteSwap* shown, int row) const;
    // Windows name what they show anew (after a title changed).
    static void retitleWindows();
    // A row dragged in the table: one more change to undo.
    void rowsMoved(int first, int last, int destination);
    void report(const QString& message);

    std::unique_ptr<SiteSwapListModel> model_;
    std::unique_ptr<QUndoStack> undoStack_;
    std::unique_ptr<QTimer> autosaveTimer_;
    std::unique_ptr<RoutineListModel> routine_;
    bool needsToSave_ = false;
    bool autosaveProblemShown_ = false;
    QString readProblem_;
    std::function<void(const QString&)> reporter_;

    QLineEdit* siteSwapTextField_ = nullptr;
    SiteSwapTableView* siteSwapTableView_ = nullptr;
};
