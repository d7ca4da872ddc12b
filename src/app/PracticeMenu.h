#pragma once

#include <QList>
#include <QObject>

class QAction;
class QActionGroup;
class QMenu;

// The Animation menu's practice items: a Slow Motion submenu (one item a factor, acting on
// the current view) and the two sounds. The items are shared by every document window's
// menu and show the state in force whenever a menu opens, however it was changed.
class PracticeMenu : public QObject {
  public:
    explicit PracticeMenu(QObject* parent);

    // Adds the items to a window's Animation menu.
    void addTo(QMenu& animation);
    // One item a factor of SettingsWindowController::kSlowMotions, in order.
    const QList<QAction*>& slowMotionItems() const { return slowMotionItems_; }
    QAction* clicksItem() const { return clicksItem_; }
    QAction* metronomeItem() const { return metronomeItem_; }
    // Checks the items that are in force now.
    void showState();

  private:
    QActionGroup* slowMotionGroup_ = nullptr;
    QList<QAction*> slowMotionItems_;
    QAction* clicksItem_ = nullptr;
    QAction* metronomeItem_ = nullptr;
};
