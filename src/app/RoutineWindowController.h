#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

#include "app/PanelController.h"
#include "base/Result.h"
#include "transition/RoutinePattern.h"

class QLabel;
class QPushButton;
class QSpinBox;
class RoutineListModel;
class SiteSwapTableView;
class SiteSwapWindowController;

// The Routine panel: the routine kept with the list, its entries in playing order with their
// loops. Entries come from the list (dragged from the list panel, or Add to Routine) or from
// the Generator (Practise These); a drag in the table moves one, Delete removes it, the Loops
// field sets the selected one's loops. Play plays the whole routine in the window in front,
// where the Controls and keys pause, step and scrub it. Every change is a step of the list's
// undo stack.
class RoutineWindowController : public SharedPanelController<RoutineWindowController> {
  public:
    ~RoutineWindowController() override;

    // The list whose routine this panel edits, and whose rows may be dragged onto it.
    void setList(SiteSwapWindowController* list);
    RoutineListModel* model() const;

    // Appends the list's selected row; nothing when none is selected.
    void addFromList();
    // A list row released at `globalPosition`: inserted there when that is over this panel
    // (before the row under it, else at the end). True when it was taken.
    bool dropFromList(int listRow, QPoint globalPosition);
    // The routine becomes these patterns, 1 loop each, and the panel comes forward.
    void practise(const QStringList& siteswaps);
    void removeSelected();
    // Plays the routine in the window in front; refused, with the reason shown, when it
    // holds nothing to play.
    void play();

    // What the status line says: entries, loops and, when it can be played, its length in
    // beats (bridges included).
    QString summary() const;

    // The controls, the panel loaded first if need be.
    SiteSwapTableView* table() { return window() != nullptr ? table_ : nullptr; }
    QSpinBox* loopsField() { return window() != nullptr ? loops_ : nullptr; }
    QPushButton* playButton() { return window() != nullptr ? play_ : nullptr; }
    QLabel* status() { return window() != nullptr ? status_ : nullptr; }

  private:
    friend SharedPanelController<RoutineWindowController>;
    RoutineWindowController();
    void loadWindow(PanelWindow& panel) override;
    QPointF firstTopLeftPoint() const override;
    // The Loops field follows the selected entry; the status line the routine.
    void showSelection();
    void showStatus();
    // The routine of the entries it can show; refused when there are none, or no routine
    // joins them.
    Result<std::shared_ptr<RoutinePattern>> build() const;

    SiteSwapWindowController* list_ = nullptr;
    SiteSwapTableView* table_ = nullptr;
    QSpinBox* loops_ = nullptr;
    QPushButton* play_ = nullptr;
    QLabel* status_ = nullptr;
    int rowBeforeReset_ = -1;
    QString refusal_;  // why the last Play was refused, until the routine changes
};
